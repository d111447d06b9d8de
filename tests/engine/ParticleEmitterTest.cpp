/*
 * Steps a ParticleEmitter through frames of fixed length and checks how many particles live and
 * what they draw. The fixture hangs the emitter under the scene root, so each Frame call advances
 * it. A test sets its fields first, then starts it with Play or Emit, runs some frames and reads
 * the count or the draw list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTestBase.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/ParticleEmitter.h"
#include "engine/Random.h"

using namespace engine;

namespace {

class ParticleEmitterTest : public Test::EngineTestBase {
  protected:
    void SetUp() override {
        EngineTestBase::SetUp();
        // Fixes the random values, so each run sees the same particles.
        Random::Seed(3);
        fx = Root().AddChild<ParticleEmitter>();
        fx->startLifetime = 0.5f;
        fx->burstCount = 10;
    }
    static void Run(float seconds) {
        // 1/16 is exact in binary, so the sum meets 0.25 after exactly four frames, with no extra
        // one from rounding.
        for (float t = 0; t < seconds; t += 1.f / 16) Frame(1.f / 16);
    }

    ParticleEmitter* fx = nullptr;
};

TEST_F(ParticleEmitterTest, BurstLivesItsLifetimeAndStopLetsItRunOut) {
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 10);
    Run(0.25f);
    fx->Stop();
    EXPECT_FALSE(fx->IsPlaying());
    // Stop ends the emission only; living particles finish their 0.5 seconds.
    EXPECT_EQ(fx->ParticleCount(), 10);
    EXPECT_TRUE(fx->IsAlive());
    Run(0.25f);
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());
}

TEST_F(ParticleEmitterTest, RateEmitsUntilTheDurationEnds) {
    fx->burstCount = 0;
    fx->ratePerSecond = 40;
    fx->duration = 0.5f;
    fx->startLifetime = 10;
    fx->Play();
    Run(0.25f);
    // 40 per second is 2.5 per frame, so the half must carry over: dropping it would leave 8 after
    // four frames.
    EXPECT_EQ(fx->ParticleCount(), 10);
    Run(0.25f);
    EXPECT_EQ(fx->ParticleCount(), 20);
    EXPECT_FALSE(fx->IsPlaying());
    Run(0.5f);
    EXPECT_EQ(fx->ParticleCount(), 20);
}

TEST_F(ParticleEmitterTest, ResetClearsAndMaxParticlesCaps) {
    fx->maxParticles = 15;
    fx->ratePerSecond = 100;
    fx->duration = 0;
    fx->Play();
    fx->Emit(10);
    // Play's burst gives 10, and of the next 10 only 5 fit under the cap.
    EXPECT_EQ(fx->ParticleCount(), 15);
    fx->Reset();
    EXPECT_EQ(fx->ParticleCount(), 0);
    EXPECT_FALSE(fx->IsPlaying());
    Run(0.25f);
    EXPECT_EQ(fx->ParticleCount(), 0);
}

TEST_F(ParticleEmitterTest, DrawsTintedFadingQuadsThatFall) {
    auto sprite = std::make_shared<Sprite>();
    fx->sprite = sprite;
    fx->SetLocalPosition({200, 300, 0});
    fx->startSpeedMin = fx->startSpeedMax = 0;
    fx->startSizeMin = fx->startSizeMax = 20;
    fx->endSizeFactor = 1;
    fx->gravity = -100;
    fx->startLifetime = 1;
    fx->startColor = Color(1, 0, 0, 1);
    fx->endColor = Color(1, 0, 0, 0);
    fx->Emit(2);
    Run(0.5f);
    DrawList list;
    fx->Draw(list, fx->LocalToWorld(), 0.5f);
    ASSERT_EQ(list.Size(), 1u);
    const DrawCommand& cmd = list.Commands()[0];
    EXPECT_EQ(cmd.sprite.get(), sprite.get());
    // Both particles share one command, with two triangles or six vertices each.
    ASSERT_EQ(cmd.vertices.size(), 12u);
    Vec2 centre;
    for (int i : {0, 1, 2, 5}) centre += cmd.vertices[i].pos * 0.25f;  // the first quad's corners
    EXPECT_NEAR(centre.x, 200, 1e-3f);
    EXPECT_LT(centre.y, 300);
    // Centre to corner is half the side times the square root of two, so dividing gives 10 for a
    // size of 20.
    const float half = (cmd.vertices[0].pos - centre).Length() / std::sqrt(2.f);
    EXPECT_NEAR(half, 10, 1e-3f);
    for (const auto& v : cmd.vertices) {
        EXPECT_EQ(v.color.r, 1);
        EXPECT_NEAR(v.color.a, 0.25f, 1e-5f);  // half way faded, times the group alpha
    }
}

}  // namespace
