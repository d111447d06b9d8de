#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"

using engine::Clock;
using engine::Log;
using engine::LogCapture;
using engine::Random;

namespace {

std::vector<float> Draws(uint64_t seed) {
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(float(Random::Range(0, 1000)));
        out.push_back(Random::Range(-1.f, 1.f));
        out.push_back(Random::Value());
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    EXPECT_EQ(Draws(7), Draws(7));
    EXPECT_NE(Draws(7), Draws(8));
}

TEST(RandomTest, IntRangeExcludesUpperEnd) {
    struct Case {
        int a, b;
        std::set<int> all;
    };
    const Case cases[] = {
        {0, 1, {0}},
        {4, 4, {4}},
        {9, 2, {9}},
        {-2, 2, {-2, -1, 0, 1}},
    };
    Random::Seed(1);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(c.a, c.b));
        EXPECT_EQ(seen, c.all) << c.a << ".." << c.b;
    }
    // Full int span must not overflow.
    const int v = Random::Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(v, INT32_MAX);
}

TEST(RandomTest, FloatRangeStaysInsideBothEnds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0.f, 1.f}, {-3.5f, -1.25f}, {2.f, 2.f}, {10.f, 1e6f}};
    Random::Seed(2);
    for (const auto& c : cases) {
        float lo = c.b, hi = c.a;
        for (int i = 0; i < 5000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LE(v, c.b);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Spread over the span, not stuck at one end.
        EXPECT_LT(lo, c.a + (c.b - c.a) * 0.01f + 1e-6f);
        EXPECT_GT(hi, c.b - (c.b - c.a) * 0.01f - 1e-6f);
    }
}

class ClockTest : public testing::Test {
  protected:
    void TearDown() override { Clock::Reset(); }
    const Clock::TimePoint t0 = Clock::TimePoint(std::chrono::seconds(1'700'000'000));
};

TEST_F(ClockTest, FixedClockMovesOnlyByAdvance) {
    Clock::SetFixed(t0);
    EXPECT_EQ(Clock::Now(), t0);
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'000);
    Clock::Advance(3600.5);
    Clock::Advance(-0.25);
    EXPECT_EQ(Clock::Now(), t0 + std::chrono::milliseconds(3'600'250));
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'003'600);
    // A new source starts without the old offset.
    Clock::SetFixed(t0);
    EXPECT_EQ(Clock::Now(), t0);
}

TEST_F(ClockTest, DefaultIsSystemClockPlusOffset) {
    Clock::SetFixed(t0);
    Clock::Reset();
    const auto before = std::chrono::system_clock::now();
    const auto now = Clock::Now();
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + std::chrono::hours(1));
    Clock::Advance(86400 * 3);
    EXPECT_GE(Clock::Now(), before + std::chrono::hours(72));
}

TEST(TimeTest, FramesScaleAndAccumulate) {
    engine::Time::Reset();
    engine::Time::BeginFrame(0.1f);
    engine::Time::SetTimeScale(0.5f);
    engine::Time::BeginFrame(0.2f);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.2f);
    EXPECT_NEAR(engine::Time::ElapsedTime(), 0.2, 1e-6);
    EXPECT_EQ(engine::Time::FrameCount(), 2);
    engine::Time::Reset();
    EXPECT_EQ(engine::Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST(LogTest, SilentByDefaultButCaptured) {
    ASSERT_FALSE(Log::Enabled());
    testing::internal::CaptureStderr();
    {
        LogCapture capture;
        Log::Info("CheckBoardFullLines 3");
        Log::Warning("ad not ready");
        Log::Error("ad not ready");
        EXPECT_EQ(capture.Lines(),
                  (std::vector<std::string>{"CheckBoardFullLines 3", "ad not ready", "ad not ready"}));
        EXPECT_TRUE(capture.Contains("FullLines"));
        EXPECT_FALSE(capture.Contains("shown"));
        EXPECT_EQ(capture.Count("not ready"), 2);
    }
    Log::Info("after capture");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    Log::Info("printed");
    const std::string out = testing::internal::GetCapturedStderr();
    Log::SetEnabled(false);
    EXPECT_NE(out.find("printed"), std::string::npos);
}

}  // namespace
