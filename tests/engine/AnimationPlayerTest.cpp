/*
 * Plays named states on an AnimationPlayer and watches the node they move. The fixture hangs the
 * player under Target with two states: Show, which ends by itself and counts its completion, and
 * Idle, which turns for ever. The tests then check that a state's tweens stop when another state,
 * disabling or destruction cuts in.
 */
#include <gtest/gtest.h>

#include "engine/AnimationPlayer.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using namespace engine;

namespace {

class AnimationPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Reset();
        target = Engine::Get().Root().AddChild<Node>("Target");
        player = target->AddChild<AnimationPlayer>();
        // The tweens put in started are the ones the player can stop later. showDone rises only
        // when the scaling runs to its end, which tells a finished Show from a killed one.
        player->AddState("Show", 0.5f, [this](Node& n, std::vector<Tween>& started) {
            started.push_back(Tweens::Scale(&n, 2.f, 0.5f).OnComplete([this] { ++showDone; }));
        });
        player->AddState("Idle", 1.f, [](Node& n, std::vector<Tween>& started) {
            started.push_back(Tweens::RotateZ(&n, 10, 0.25f).SetLoops(-1, LoopType::Yoyo));
        });
    }
    void TearDown() override { Engine::Get().Reset(); }
    static void Run(float seconds) {
        // 1/16 is exact in binary, so the sum has no rounding: Run(0.25f) is four frames, no more.
        for (float t = 0; t < seconds; t += 1.f / 16) Engine::Get().RunFrame(1.f / 16);
    }

    Node* target = nullptr;
    AnimationPlayer* player = nullptr;
    int showDone = 0;
};

TEST_F(AnimationPlayerTest, PlayRunsTheStateOnItsParentAndReportsItsLength) {
    EXPECT_EQ(player->Target(), target);
    EXPECT_EQ(player->CurrentStateLength(), 0);
    player->Play("Show");
    EXPECT_EQ(player->CurrentState(), "Show");
    EXPECT_EQ(player->CurrentStateLength(), 0.5f);
    EXPECT_TRUE(player->IsPlaying());
    Run(0.25f);
    EXPECT_FLOAT_EQ(player->CurrentStateTime(), 0.25f);
    Run(0.25f);
    EXPECT_EQ(target->LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(showDone, 1);
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AnimationPlayerTest, PlayingAnotherStateKillsThePreviousOne) {
    player->Play("Show");
    Run(0.25f);
    const Vec3 mid = target->LocalScale();
    player->Play("Idle");
    EXPECT_EQ(player->CurrentStateLength(), 1.f);
    EXPECT_EQ(player->CurrentStateTime(), 0);
    Run(1);
    // A killed tween leaves the scale where it was and does not complete, so showDone stays 0.
    EXPECT_EQ(target->LocalScale(), mid);
    EXPECT_EQ(showDone, 0);
    EXPECT_TRUE(Tweens::IsTweening(target));  // the endless idle turn
    player->Play("Show");                     // and back: the idle turn stops
    Run(0.5f);
    EXPECT_FALSE(Tweens::IsTweening(target));
    EXPECT_EQ(showDone, 1);
}

TEST_F(AnimationPlayerTest, UnknownStatePlaysNothingAndLeavesThePlayingOneRunning) {
    player->Play("Show");
    Run(0.125f);
    player->Play("Missing");
    EXPECT_EQ(player->CurrentState(), "Show");
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->CurrentStateTime(), 0.125f) << "not restarted";
    EXPECT_TRUE(Tweens::IsTweening(target));
    Run(0.5f);
    EXPECT_EQ(showDone, 1);
}

TEST_F(AnimationPlayerTest, DisabledStopsItsTweensAndPlaysNothing) {
    player->Play("Idle");
    Run(0.125f);
    player->SetEnabled(false);
    EXPECT_FALSE(Tweens::IsTweening(target));
    EXPECT_FALSE(player->IsPlaying());
    player->Play("Show");
    Run(0.5f);
    // Play had no effect while disabled: half a second would have taken Show to a scale of 2.
    EXPECT_EQ(target->LocalScale(), Vec3::One());
    player->SetEnabled(true);
    player->Play("Show");
    Run(0.5f);
    EXPECT_EQ(showDone, 1);
}

TEST_F(AnimationPlayerTest, DestroyingThePlayerStopsItsState) {
    player->Play("Idle");
    // Detach hands over ownership, and the reset destroys the player at once, while the target
    // lives on and can still be asked about its tweens.
    player->Detach().reset();
    EXPECT_FALSE(Tweens::IsTweening(target));
}

}  // namespace
