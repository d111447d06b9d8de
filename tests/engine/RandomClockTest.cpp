/*
 * Checks the engine's random streams, its wall clock, its frame time and its log. All four keep
 * static state, so the tests seed, reset or switch it back themselves to stay independent of their
 * order. The random tests hold the rules stream and the visual stream to the same bounds, and show
 * that visual draws leave the rules sequence untouched. The clock tests replace the time source
 * and push it past both ends of the span it may report.
 */
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "EngineTestBase.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ParticleEmitter.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using engine::Clock;
using engine::Log;
using engine::LogCapture;
using engine::Random;

namespace {

// The two streams behind one face, so every bound is checked on both.
struct StreamCase {
    // Only labels failures, since both streams go through the same checks.
    const char* name;
    int (*range)(int, int);
    float (*rangeF)(float, float);
    float (*value)();
};
// Range and VisualRange are overloaded for int and float, so the lambdas choose one by their
// parameter types; Value and VisualValue can be passed directly.
const StreamCase kStreams[] = {
    {"rules", [](int a, int b) { return Random::Range(a, b); },
     [](float a, float b) { return Random::Range(a, b); }, &Random::Value},
    {"visual", [](int a, int b) { return Random::VisualRange(a, b); },
     [](float a, float b) { return Random::VisualRange(a, b); }, &Random::VisualValue},
};

// Seeds first, so each call starts the sequence afresh, then mixes all three kinds of draw. The
// whole numbers below 1000 convert to float exactly, so comparing the results with == is sound.
std::vector<float> Draws(const StreamCase& s, uint64_t seed) {
    Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(float(s.range(0, 1000)));
        out.push_back(s.rangeF(-1.f, 1.f));
        out.push_back(s.value());
    }
    return out;
}

TEST(RandomTest, SameSeedSameSequenceOnBothStreams) {
    for (const auto& s : kStreams) {
        EXPECT_EQ(Draws(s, 7), Draws(s, 7)) << s.name;
        EXPECT_NE(Draws(s, 7), Draws(s, 8)) << s.name;
    }
    // the visual stream is derived from the seed, not a copy of the rules stream
    EXPECT_NE(Draws(kStreams[0], 7), Draws(kStreams[1], 7));
}

TEST(RandomTest, VisualDrawsNeverMoveTheRulesStream) {
    Random::Seed(9);
    std::vector<int> alone;
    // The reference sequence: the same 50 rules draws with no visual draw in between.
    for (int i = 0; i < 50; ++i) alone.push_back(Random::Range(0, 1'000'000));

    // the same seed with a different number of visual draws before each rules draw
    Random::Seed(9);
    std::vector<int> mixed;
    for (int i = 0; i < 50; ++i) {
        for (int k = 0; k < i % 4; ++k) {
            Random::VisualRange(0, 10);
            Random::VisualRange(0.f, 1.f);
            Random::VisualValue();
        }
        Random::VisualRange(4, 4);  // an empty range draws nothing
        mixed.push_back(Random::Range(0, 1'000'000));
    }
    EXPECT_EQ(mixed, alone);
    EXPECT_EQ(Random::RulesDraws(), 50u);
    // 0..47 holds twelve groups of 0+1+2+3 = 6, which is 72, and 48 and 49 add 0 and 1. Each inner
    // pass makes three draws, giving 219; the empty range would add 50 more if it drew.
    EXPECT_EQ(Random::VisualDraws(), 3u * 73u);  // i % 4 summed over 0..49 is 73

    // Seeding restarts both counters as well as both streams.
    Random::Seed(9);
    EXPECT_EQ(Random::RulesDraws(), 0u);
    EXPECT_EQ(Random::VisualDraws(), 0u);
}

class RandomUsersTest : public engine::Test::EngineTestBase {};

TEST_F(RandomUsersTest, ShakesAndParticlesDrawOnlyFromTheVisualStream) {
    Random::Seed(4);
    auto* node = Root().AddChild<engine::Node>("Shaken");
    engine::Tweens::ShakePosition(node, 0.5f, 20, 10, 90);
    engine::Tweens::ShakeRotation(node, 0.5f, 15);
    engine::Tweens::ShakeScale(node, 0.5f, 0.2f);
    auto* fx = Root().AddChild<engine::ParticleEmitter>();
    fx->ratePerSecond = 100;
    fx->Play();
    for (int i = 0; i < 30; ++i) Frame();
    // More particles than the burst alone means that emission by rate ran too, so its draws are
    // covered by the counts below.
    EXPECT_GT(fx->ParticleCount(), fx->burstCount);  // it kept emitting
    // Without this the zero for the rules stream could also mean that nothing had drawn at all.
    EXPECT_GT(Random::VisualDraws(), 0u);
    EXPECT_EQ(Random::RulesDraws(), 0u);
}

TEST(RandomTest, IntRangeExcludesUpperEnd) {
    struct Case {
        int a, b;
        std::set<int> all;
    };
    // When the upper end is not above the lower one, the first argument comes back: {4, 4} gives 4
    // and {9, 2} gives 9.
    const Case cases[] = {
        {0, 1, {0}},
        {4, 4, {4}},
        {9, 2, {9}},
        {-2, 2, {-2, -1, 0, 1}},
    };
    Random::Seed(1);
    for (const auto& s : kStreams) {
        for (const auto& c : cases) {
            std::set<int> seen;
            // With at most four possible values, 2000 draws practically cannot miss one, so
            // comparing sets catches a missing value as well as one out of range.
            for (int i = 0; i < 2000; ++i) seen.insert(s.range(c.a, c.b));
            EXPECT_EQ(seen, c.all) << s.name << " " << c.a << ".." << c.b;
        }
        // Full int span must not overflow.
        const int v = s.range(INT32_MIN, INT32_MAX);
        EXPECT_LT(v, INT32_MAX) << s.name;
    }
}

TEST(RandomTest, FloatRangeStaysInsideBothEnds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0.f, 1.f}, {-3.5f, -1.25f}, {2.f, 2.f}, {10.f, 1e6f}};
    Random::Seed(2);
    for (const auto& s : kStreams) {
        for (const auto& c : cases) {
            // Started at the opposite ends so that the draws pull them apart.
            float lo = c.b, hi = c.a;
            for (int i = 0; i < 5000; ++i) {
                const float v = s.rangeF(c.a, c.b);
                ASSERT_GE(v, c.a) << s.name;
                // Unlike the int range, a float draw may equal the upper end.
                ASSERT_LE(v, c.b) << s.name;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            // Spread over the span, not stuck at one end.
            EXPECT_LT(lo, c.a + (c.b - c.a) * 0.01f + 1e-6f) << s.name;
            // For 10..1e6 one percent is 9999.9, so the lowest draw must be under 10009.9 and the
            // highest above 990000.1. The extra 1e-6 lets the strict comparisons hold for the
            // empty range 2..2.
            EXPECT_GT(hi, c.b - (c.b - c.a) * 0.01f - 1e-6f) << s.name;
        }
    }
}

class ClockTest : public testing::Test {
  protected:
    // The clock is global, so a fixed time or an offset left behind would leak into later tests.
    void TearDown() override { Clock::Reset(); }
    const Clock::TimePoint t0 = Clock::TimePoint(std::chrono::seconds(1'700'000'000));
};

TEST_F(ClockTest, FixedClockMovesOnlyByAdvance) {
    Clock::SetFixed(t0);
    EXPECT_EQ(Clock::Now(), t0);
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'000'000);
    Clock::Advance(3600.5);
    Clock::Advance(-0.25);
    // 3600.5 - 0.25 is 3600.25 seconds, or 3,600,250 ms; UnixSeconds then drops the quarter
    // second.
    EXPECT_EQ(Clock::Now(), t0 + std::chrono::milliseconds(3'600'250));
    EXPECT_EQ(Clock::UnixSeconds(), 1'700'003'600);
    // A new source starts without the old offset.
    Clock::SetFixed(t0);
    EXPECT_EQ(Clock::Now(), t0);
}

TEST_F(ClockTest, DefaultIsSystemClockPlusOffset) {
    Clock::SetFixed(t0);
    Clock::Reset();
    // Taken before Clock::Now, so the lower bound holds however slowly the test runs.
    const auto before = std::chrono::system_clock::now();
    const auto now = Clock::Now();
    EXPECT_GE(now, before);
    EXPECT_LT(now, before + std::chrono::hours(1));
    Clock::Advance(86400 * 3);
    EXPECT_GE(Clock::Now(), before + std::chrono::hours(72));
}

TEST_F(ClockTest, NowStaysWithinTheYearsItCanHold) {
    using namespace std::chrono;
    const auto yearOf = [](Clock::TimePoint t) { return int(year_month_day{floor<days>(t)}.year()); };
    // a jump of any size, a source at the edge of the span, a clock running across it
    Clock::SetFixed(t0);
    Clock::Advance(1e12);  // `background 1e12`
    EXPECT_EQ(Clock::Now(), Clock::Latest());
    // Ten times the jump before it, so the result lies far below the span whether the earlier
    // offset was kept whole or cut at the limit.
    Clock::Advance(-1e13);
    EXPECT_EQ(Clock::Now(), Clock::Earliest());
    Clock::SetFixed(Clock::Latest() - seconds(5));
    // Starts five seconds below the limit, so ten seconds would overshoot by five.
    Clock::Advance(10);
    EXPECT_EQ(Clock::Now(), Clock::Latest());
    Clock::SetSource([] { return Clock::TimePoint::max(); });
    EXPECT_EQ(Clock::Now(), Clock::Latest());
    Clock::SetSource([] { return Clock::TimePoint::min(); });
    EXPECT_EQ(Clock::Now(), Clock::Earliest());
    EXPECT_EQ(yearOf(Clock::Latest()), Clock::kMaxYear);
    EXPECT_EQ(yearOf(Clock::Earliest()), Clock::kMinYear);
    // shifts of any size, not a number included
    for (double s :
         {1e300, -1e300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_TRUE(Clock::AddSeconds(t0, s) == Clock::Latest() ||
                    Clock::AddSeconds(t0, s) == Clock::Earliest())
            << s;
    // A shift that is not a number leaves the time as it was.
    EXPECT_EQ(Clock::AddSeconds(t0, std::numeric_limits<double>::quiet_NaN()), t0);
    EXPECT_EQ(Clock::AddSeconds(t0, -2.5), t0 - milliseconds(2500));
    // from one end of the span to the other (more seconds than a 64-bit count of ticks holds)
    const auto secondsOf = [](Clock::TimePoint t) { return duration<double>(t.time_since_epoch()).count(); };
    // Worked out in double seconds, because subtracting the two time points directly could
    // overflow their integer ticks.
    const double span = secondsOf(Clock::Latest()) - secondsOf(Clock::Earliest());
    const auto across = Clock::AddSeconds(Clock::Earliest(), span - 1);
    // The tolerance absorbs the rounding of such large values in double.
    EXPECT_NEAR(secondsOf(across), secondsOf(Clock::Latest() - seconds(1)), 1e-3);
}

TEST(TimeTest, FramesScaleAndAccumulate) {
    engine::Time::Reset();
    engine::Time::BeginFrame(0.1f);
    engine::Time::SetTimeScale(0.5f);
    engine::Time::BeginFrame(0.2f);
    // 0.2 at scale 0.5 gives 0.1, while the unscaled delta stays 0.2. Elapsed time adds scaled
    // deltas: 0.1 from the first frame, still at scale 1, plus 0.1 makes 0.2.
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 0.2f);
    EXPECT_NEAR(engine::Time::ElapsedTime(), 0.2, 1e-6);
    EXPECT_EQ(engine::Time::FrameCount(), 2);
    engine::Time::Reset();
    EXPECT_EQ(engine::Time::FrameCount(), 0);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST(LogTest, SilentByDefaultButCaptured) {
    // The rest relies on output being off, so a setting left on by another test stops this one
    // here.
    ASSERT_FALSE(Log::Enabled());
    testing::internal::CaptureStderr();
    {
        LogCapture capture;
        Log::Info("CheckBoardFullLines 3");
        Log::Warning("ad not ready");
        Log::Error("ad not ready");
        EXPECT_EQ(capture.Lines(),
                  (std::vector<std::string>{"CheckBoardFullLines 3", "ad not ready", "ad not ready"}));
        // Contains and Count match parts of a line, not whole lines.
        EXPECT_TRUE(capture.Contains("FullLines"));
        EXPECT_FALSE(capture.Contains("shown"));
        EXPECT_EQ(capture.Count("not ready"), 2);
    }
    Log::Info("after capture");
    // Covers both the captured lines and the one logged after the capture ended: none may reach
    // stderr.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    Log::SetEnabled(true);
    testing::internal::CaptureStderr();
    Log::Info("printed");
    const std::string out = testing::internal::GetCapturedStderr();
    // Switched back before the check, so later tests find the log silent even if it fails.
    Log::SetEnabled(false);
    EXPECT_NE(out.find("printed"), std::string::npos);
}

}  // namespace
