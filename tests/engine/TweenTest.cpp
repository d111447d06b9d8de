/*
 * Checks easing curves and tweens by driving the clock by hand and comparing nodes, captured
 * variables and callback counters with values worked out in advance. A test makes tweens through
 * the static Tweens functions, lets time pass with Tweens::Update, directly or through Advance,
 * and then reads the result. The Tween handle it keeps is for steering and for asking whether the
 * tween is still active. By-target calls, ActiveCount and Reset reach tweens without a handle, so
 * tweens left over in a test count there too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestBase.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

class TweenTest : public Test::EngineTestBase {
  protected:
    // The fixed seed makes whatever draws from Random, as a shake may, repeat the same numbers in
    // each run.
    void SetUp() override {
        EngineTestBase::SetUp();
        Random::Seed(5);
    }
    // Power-of-two steps keep the clock exact.
    static void Advance(float seconds, float step = 1.f / 16) {
        // Runs whole steps only, so the time passed is rounded up to the next step: 0.25 gives 4
        // updates, 0.1 gives 2, which is 0.125 s. Zero or a negative time gives none. Scaled and
        // unscaled time advance alike.
        for (float t = 0; t < seconds; t += step) Tweens::Update(step, step);
    }

    // Not a child of Root(), and new for each test, since gtest builds a fresh fixture every time.
    Node node{"N"};
};

// One row per curve: atHalf is the expected value at t = 0.5 with the default overshoot.
struct EaseCase {
    Ease ease;
    const char* name;
    float atHalf;
};

TEST(EaseTest, EndPointsAreExactAndMidpointsFollowTheCurve) {
    const EaseCase cases[] = {
        {Ease::Linear, "Linear", 0.5f},
        {Ease::InQuad, "InQuad", 0.25f},
        {Ease::OutQuad, "OutQuad", 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.5f},
        {Ease::InOutCubic, "InOutCubic", 0.5f},
        {Ease::OutCubic, "OutCubic", 0.875f},
        {Ease::OutSine, "OutSine", 0.70710678f},
        {Ease::InOutSine, "InOutSine", 0.5f},
        {Ease::OutExpo, "OutExpo", 0.96875f},
        {Ease::OutBack, "OutBack", 1.0876975f},
        {Ease::OutBounce, "OutBounce", 0.765625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends are compared without tolerance because a finished tween has to stand exactly on
        // its target. The usual OutExpo formula, 1 - 2^(-10t), gives only about 0.999 at t = 1, so
        // such a curve needs its end pinned.
        EXPECT_EQ(EaseValue(c.ease, 0), 0.f);
        EXPECT_EQ(EaseValue(c.ease, 1), 1.f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
    // Off-centre points tell the InOut curves apart, since they all give 0.5 in the middle. The
    // first half of the cubic is 4t³, so 0.25 gives 0.0625; the second half of the quad is 1 - 2(1
    // - t)², so 0.75 gives 0.875.
    EXPECT_NEAR(EaseValue(Ease::InOutCubic, 0.25f), 0.0625f, 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InOutQuad, 0.75f), 0.875f, 1e-6f);
    // a larger overshoot swings further
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 3.f), EaseValue(Ease::OutBack, 0.7f));
}

// Runs a table of factory and check pairs through the same two half-way steps, so a new kind of
// tween needs only a new row.
TEST_F(TweenTest, EveryKindEndsOnItsTarget) {
    Node* parent = Root().AddChild<Node>("P");
    // The offset parent makes world and local positions differ: world {130, 70} is local {30, 20},
    // so a Move that wrote the local position directly would fail.
    parent->SetLocalPosition({100, 50, 0});
    auto* g = parent->AddChild<Graphic>("G");
    auto* img = parent->AddChild<Image>("I");
    float fv = 0;
    Vec3 vv;
    Color cv;
    struct Case {
        const char* name;
        std::function<Tween()> make;
        std::function<bool()> check;
    };
    // The rows share g and img and run in order, each starting from what the one before left
    // behind. A new row needs a target that differs from the current value, or its half-way check
    // fails.
    const std::vector<Case> cases = {
        {"Move",
         [&] {
             return Tweens::Move(g, {130, 70, 0}, 0.5f);
         },
         [&] {
             return g->Position() == Vec3{130, 70, 0} && g->LocalPosition() == Vec3{30, 20, 0};
         }},
        {"MoveX", [&] { return Tweens::MoveX(g, 90, 0.5f); }, [&] { return g->Position().x == 90; }},
        {"MoveY", [&] { return Tweens::MoveY(g, 40, 0.5f); }, [&] { return g->Position().y == 40; }},
        {"LocalMove",
         [&] {
             return Tweens::LocalMove(g, {1, 2, 3}, 0.5f);
         },
         [&] {
             return g->LocalPosition() == Vec3{1, 2, 3};
         }},
        {"LocalMoveX", [&] { return Tweens::LocalMoveX(g, 7, 0.5f); },
         [&] { return g->LocalPosition().x == 7; }},
        {"LocalMoveY", [&] { return Tweens::LocalMoveY(g, 8, 0.5f); },
         [&] { return g->LocalPosition().y == 8; }},
        {"AnchorPos",
         [&] {
             return Tweens::AnchorPos(g, {5, 6}, 0.5f);
         },
         [&] {
             return g->AnchoredPosition() == Vec2{5, 6};
         }},
        {"AnchorPosX", [&] { return Tweens::AnchorPosX(g, -5, 0.5f); },
         [&] { return g->AnchoredPosition().x == -5; }},
        {"AnchorPosY", [&] { return Tweens::AnchorPosY(g, -6, 0.5f); },
         [&] { return g->AnchoredPosition().y == -6; }},
        {"Scale",
         [&] {
             return Tweens::Scale(g, {2, 3, 1}, 0.5f);
         },
         [&] {
             return g->LocalScale() == Vec3{2, 3, 1};
         }},
        {"ScaleUniform", [&] { return Tweens::Scale(g, 0.3f, 0.5f); },
         [&] {
             return g->LocalScale() == Vec3{0.3f, 0.3f, 0.3f};
         }},
        {"Size",
         [&] {
             return Tweens::Size(g, {40, 50}, 0.5f);
         },
         [&] {
             return g->SizeDelta() == Vec2{40, 50};
         }},
        {"FadeGraphic", [&] { return Tweens::Fade(g, 0.2f, 0.5f); }, [&] { return g->Alpha() == 0.2f; }},
        {"FadeGroup", [&] { return Tweens::Fade(&g->AddGroupFader(), 0.3f, 0.5f); },
         [&] { return g->Group()->alpha == 0.3f; }},
        {"Color",
         [&] {
             return Tweens::ColorTo(g, {0.1f, 0.2f, 0.3f, 0.4f}, 0.5f);
         },
         [&] {
             return g->GetColor() == Color{0.1f, 0.2f, 0.3f, 0.4f};
         }},
        {"FillAmount", [&] { return Tweens::FillAmount(img, 0.25f, 0.5f).SetEase(Ease::Linear); },
         [&] { return img->FillAmount() == 0.25f; }},
        {"ValueFloat", [&] { return Tweens::Value(2.f, 9.f, 0.5f, [&](float x) { fv = x; }); },
         [&] { return fv == 9.f; }},
        {"ValueVec3",
         [&] {
             return Tweens::Value(Vec3{}, Vec3{1, 2, 3}, 0.5f, [&](Vec3 x) { vv = x; });
         },
         [&] {
             return vv == Vec3{1, 2, 3};
         }},
        {"ValueColor",
         [&] {
             return Tweens::Value(Color::White(), Color{0.5f, 0.25f, 0, 1}, 0.5f, [&](Color x) { cv = x; });
         },
         [&] {
             return cv == Color{0.5f, 0.25f, 0, 1};
         }},
    };
    // The factories are called here, not when the table is built, so each tween exists only during
    // its own row. The group fader too is added only once its row is reached.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // OutBack is already past the target half way, at about 1.088 of the distance, and has to
        // come back. A tween that ended on its last eased sample instead of the target would show
        // up here.
        Tween t = c.make().SetEase(Ease::OutBack);
        Advance(0.25f);
        EXPECT_TRUE(t.IsActive());
        // LocalMoveX, for example, runs from 1 to 7 and stands near 7.53 here, so the check must
        // still be false.
        EXPECT_FALSE(c.check());
        // Four more steps bring the time to exactly 0.5 s, the duration, so the tween must finish
        // in that very update and not one later.
        Advance(0.25f);
        EXPECT_FALSE(t.IsActive());
        EXPECT_TRUE(c.check());
    }
}

// The node is moved while the delay runs, which shows whether the start value is read at creation
// or when the delay ends.
TEST_F(TweenTest, StartIsTakenAfterTheDelay) {
    Tween t = Tweens::LocalMoveX(&node, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Advance(0.25f);
    EXPECT_EQ(node.LocalPosition().x, 0);
    node.SetLocalPosition({2, 0, 0});
    Advance(0.25f);  // delay over, start taken here
    EXPECT_EQ(node.LocalPosition().x, 2);
    Advance(0.5f);
    // Half way from the late start: 2 + (10 - 2) * 0.5 = 6. A start taken at creation would give
    // 5.
    EXPECT_FLOAT_EQ(node.LocalPosition().x, 6);
    Advance(0.5f);
    EXPECT_EQ(node.LocalPosition().x, 10);
}

// Each row stops a quarter-finished tween in a different way. Killing leaves 2.5 and calls
// nothing; completing jumps to 10 and calls OnComplete once unless callbacks are turned off.
TEST_F(TweenTest, KillFreezesCompleteSnapsAndCallsOnce) {
    struct Case {
        const char* name;
        std::function<void(Tween&)> stop;
        float value;
        int calls;
    };
    const Case cases[] = {
        {"Kill", [](Tween& t) { t.Kill(); }, 2.5f, 0},
        {"Complete",
         [](Tween& t) {
             // The second call must do nothing, as the tween is already over; the expected count
             // stays at 1.
             t.Complete();
             t.Complete();
         },
         10, 1},
        {"CompleteNoCallbacks", [](Tween& t) { t.Complete(false); }, 10, 0},
        {"KillAllComplete", [this](Tween&) { EXPECT_EQ(Tweens::KillAll(&node, true), 1); }, 10, 1},
        {"KillAll", [this](Tween&) { EXPECT_EQ(Tweens::KillAll(&node), 1); }, 2.5f, 0},
        {"CompleteAll", [this](Tween&) { EXPECT_EQ(Tweens::CompleteAll(&node), 1); }, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node.SetLocalPosition({});
        int calls = 0, updates = 0;
        Tween t = Tweens::LocalMoveX(&node, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
        t.OnUpdate([&] { ++updates; });
        Advance(0.25f);
        // OnUpdate runs once per update: 0.25 s is four steps of 1/16.
        EXPECT_EQ(updates, 4);
        c.stop(t);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(Tweens::IsTweening(&node));
        // Long enough for the full second to have passed, so a tween that was still running would
        // move the node or raise the count now.
        Advance(1);
        EXPECT_FLOAT_EQ(node.LocalPosition().x, c.value);
        EXPECT_EQ(calls, c.calls);
    }
}

// SetLoops gives the total number of cycles, not the repeats after the first, and OnComplete comes
// once after the last one.
TEST_F(TweenTest, LoopsCountCyclesAndYoyoTurnsBack) {
    struct Case {
        int loops;
        LoopType type;
        // Values at 1.25 s and 2.5 s, the resting value, and the time in seconds at which all
        // cycles are over. With two yoyo cycles, 1.25 s is a quarter into the way back, so 7.5,
        // and the rest is at the start, 0. With three, 2.5 s is half way forward again, so 5.
        float at1_25, at2_5, end, doneAfter;
    };
    const Case cases[] = {
        {2, LoopType::Restart, 2.5f, 10, 10, 2},
        {2, LoopType::Yoyo, 7.5f, 0, 0, 2},
        {3, LoopType::Yoyo, 7.5f, 5, 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        node.SetLocalPosition({});
        int calls = 0;
        Tween t =
            Tweens::LocalMoveX(&node, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
                ++calls;
            });
        Advance(1.25f);
        EXPECT_FLOAT_EQ(node.LocalPosition().x, c.at1_25);
        Advance(1.25f);
        EXPECT_FLOAT_EQ(node.LocalPosition().x, c.at2_5);
        // Stops one step before the end. For three cycles this is 0.4375 s, reaching 2.9375 s with
        // the tween still active; for two the time is negative, no update runs, and the tween is
        // already over.
        Advance(c.doneAfter - 2.5f - 1.f / 16);
        EXPECT_EQ(t.IsActive(), c.doneAfter > 2.5f);
        Advance(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(node.LocalPosition().x, c.end);
        EXPECT_EQ(calls, 1);
    }
    // endless keeps going; Complete ends it on the forward end value
    Tween t = Tweens::LocalMoveX(&node, 4, 0.5f).SetLoops(-1, LoopType::Yoyo);
    // A hundred cycles of half a second, an even number, so a yoyo is back near its start;
    // Complete must still choose 4.
    Advance(50);
    EXPECT_TRUE(t.IsActive());
    t.Complete();
    EXPECT_EQ(node.LocalPosition().x, 4);
}

// With SetRelative the given value is an offset: 3 + 4 = 7, 30 + 400 = 430 and 1 - 0.25 = 0.75.
// The angle is neither wrapped nor shortened.
TEST_F(TweenTest, RelativeAddsToTheStart) {
    node.SetLocalPosition({3, 1, 0});
    node.SetLocalRotationZ(30);
    Tweens::LocalMoveX(&node, 4, 0.5f).SetRelative();
    Tweens::RotateZ(&node, 400, 0.5f).SetRelative();
    Tweens::Fade(node.AddChild<Graphic>("G"), -0.25f, 0.5f).SetRelative();
    Advance(0.5f);
    EXPECT_EQ(node.LocalPosition().x, 7);
    EXPECT_EQ(node.LocalRotationZ(), 430);
    EXPECT_EQ(static_cast<Graphic*>(node.Find("G"))->Alpha(), 0.75f);
}

TEST_F(TweenTest, RotateFastTakesTheShortWayBeyond360TurnsAll) {
    node.SetLocalRotationZ(350);
    Tweens::RotateZ(&node, 10, 1).SetEase(Ease::Linear);
    Advance(0.5f);
    // From 350 to 10 the short way is 20 degrees through 360, so the middle may read as 0 or 360.
    // The remainder maps both to 0, while the long way would stand at 180.
    EXPECT_NEAR(std::remainder(node.LocalRotationZ(), 360.f), 0, 1e-3f);
    Advance(0.5f);
    // The end is the angle that was asked for, 10 and not 370, whichever way the turn went.
    EXPECT_EQ(node.LocalRotationZ(), 10);

    node.SetLocalRotationZ(0);
    Tweens::RotateZ(&node, 720, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Advance(0.5f);
    EXPECT_FLOAT_EQ(node.LocalRotationZ(), 360);
    Advance(0.5f);
    EXPECT_EQ(node.LocalRotationZ(), 720);
}

// Punches and shakes only swing around the start, so position, scale and rotation must all come
// back bit for bit. All three are checked in every row, which also catches a tween that touches
// the wrong one.
TEST_F(TweenTest, PunchAndShakeEndExactlyOnTheStart) {
    struct Case {
        const char* name;
        std::function<Tween()> make;
    };
    const Case cases[] = {
        {"PunchScale",
         [&] {
             return Tweens::PunchScale(&node, {0.3f, 0.3f, 0}, 0.4f);
         }},
        {"PunchPosition",
         [&] {
             return Tweens::PunchPosition(&node, {20, 10, 0}, 0.4f, 8, 0.5f);
         }},
        {"PunchRotation", [&] { return Tweens::PunchRotation(&node, 25, 0.4f, 2); }},
        {"ShakePosition", [&] { return Tweens::ShakePosition(&node, 0.8f, 5, 20, 45); }},
        {"ShakeRotation", [&] { return Tweens::ShakeRotation(&node, 0.5f, 15); }},
        {"ShakeScale", [&] { return Tweens::ShakeScale(&node, 0.5f, 0.2f); }},
    };
    // Most of these values have no exact float form, so adding an offset and taking it away again
    // would likely leave a rounding error that the exact comparison shows.
    const Vec3 pos{12.3f, -4.1f, 0}, scale{1.1f, 0.9f, 1};
    const float rot = 17.7f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node.SetLocalPosition(pos);
        node.SetLocalScale(scale);
        node.SetLocalRotationZ(rot);
        Tween t = c.make();
        // Three steps, well inside the shortest duration of 0.4 s; the second after it outlasts
        // the longest, 0.8 s.
        Advance(0.1875f);
        EXPECT_TRUE(node.LocalPosition() != pos || node.LocalScale() != scale ||
                    node.LocalRotationZ() != rot);
        Advance(1);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(node.LocalPosition(), pos);
        EXPECT_EQ(node.LocalScale(), scale);
        EXPECT_EQ(node.LocalRotationZ(), rot);
        // cut short, they still end on the start
        Tween again = c.make();
        Advance(0.125f);
        again.Complete();
        EXPECT_EQ(node.LocalPosition(), pos);
        EXPECT_EQ(node.LocalScale(), scale);
        EXPECT_EQ(node.LocalRotationZ(), rot);
    }
}

// Rewind puts the start value back and stops the tween there without ending it, so it stays active
// while time passes.
TEST_F(TweenTest, RewindGoesBackAndHolds) {
    node.SetLocalScale({1, 1, 1});
    Tween t = Tweens::Scale(&node, 2.f, 1);
    Advance(0.5f);
    t.Rewind();
    EXPECT_EQ(node.LocalScale(), Vec3::One());
    Advance(1);
    EXPECT_EQ(node.LocalScale(), Vec3::One());
    EXPECT_TRUE(t.IsActive());
}

// No update runs in this test, so CompleteAll also has to carry tweens to their end that have not
// taken a single step.
TEST_F(TweenTest, ByTargetCallsFindOnlyTheirTarget) {
    Node other("O");
    int token = 0;
    float v = 0;
    Tweens::LocalMoveX(&node, 5, 1);
    Tweens::Scale(&node, 2.f, 1);
    Tween o = Tweens::Scale(&other, 2.f, 1);
    Tween value = Tweens::Value(
        0.f, 1.f, 1, [&](float x) { v = x; }, &token);
    // SetTarget changes only what by-target calls look for: the tween still scales other but is
    // found under &token. The address serves as a key, so any object will do.
    Tween tagged = Tweens::Scale(&other, 3.f, 1).SetTarget(&token);
    EXPECT_TRUE(Tweens::IsTweening(&node));
    EXPECT_EQ(Tweens::KillAll(&node), 2);
    EXPECT_FALSE(Tweens::IsTweening(&node));
    EXPECT_TRUE(o.IsActive());
    EXPECT_EQ(Tweens::CompleteAll(&token), 2);
    EXPECT_EQ(v, 1);
    // The tagged tween reached 3 on other, while the untagged one on the same node was left alone.
    EXPECT_EQ(other.LocalScale(), Vec3(3, 3, 3));
    EXPECT_TRUE(o.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

// Covers three ties to a node: a tween on the node itself, one on its group fader, and a Value
// tween that merely names it as target.
TEST_F(TweenTest, ATweenDiesWithItsNode) {
    auto n = std::make_unique<Graphic>("Doomed");
    int calls = 0;
    Tween t = Tweens::Fade(n.get(), 0, 1).OnComplete([&] { ++calls; });
    Tween g = Tweens::Fade(&n->AddGroupFader(), 0, 1).OnComplete([&] { ++calls; });
    Tween tagged = Tweens::Value(
        0.f, 1.f, 1, [](float) {}, n.get());
    Advance(0.25f);
    n.reset();
    // The handles must report the end at once, before the next update, because a later step would
    // write into a destroyed node.
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(g.IsActive());
    EXPECT_FALSE(tagged.IsActive());
    Advance(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The delayed call fires inside the first update and makes a new tween there. That tween must not
// be stepped in the same pass.
TEST_F(TweenTest, TweensMadeDuringThePassStartNextFrame) {
    float later = -1;
    Tween chained;
    Tweens::DelayedCall(0.0625f, [&] {
        chained = Tweens::Value(0.f, 1.f, 1, [&](float x) { later = x; }).SetEase(Ease::Linear);
    });
    Tweens::Update(0.0625f, 0.0625f);
    EXPECT_TRUE(chained.IsActive());
    // -1 lies outside the 0 to 1 range, so it proves that the setter has not been called at all,
    // not even with the start value.
    EXPECT_EQ(later, -1);
    Tweens::Update(0.25f, 0.25f);
    // Only the second update counts; including the first would give 0.3125.
    EXPECT_FLOAT_EQ(later, 0.25f);
}

TEST_F(TweenTest, UnscaledTweensUseUnscaledTime) {
    float scaled = 0, unscaled = 0;
    Tweens::Value(0.f, 1.f, 1, [&](float x) { scaled = x; }).SetEase(Ease::Linear);
    Tweens::Value(0.f, 1.f, 1, [&](float x) { unscaled = x; }).SetEase(Ease::Linear).SetUnscaled();
    // The first argument is scaled time, the second unscaled. Passing 0 for the first acts like a
    // paused game: one tween stays at 0, the other reaches 0.5 + 0.25 = 0.75.
    Tweens::Update(0, 0.5f);
    Tweens::Update(0, 0.25f);
    EXPECT_EQ(scaled, 0);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
}

// A handle may outlive the reset and then reports an inactive tween.
TEST_F(TweenTest, ResetKillsEverythingWithoutCallbacks) {
    int calls = 0;
    Tween t = Tweens::DelayedCall(0.1f, [&] { ++calls; });
    Tweens::Reset();
    EXPECT_FALSE(t.IsActive());
    Advance(1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
