// The screen object's waits: a skippable wait after an unskippable one, and a wait for another
// routine to end.
#include "ui/UiTestFixture.h"
#include "ui/base/KQObject.h"

namespace {

using KQ::Base::KQObject;

class KQObjectTest : public KQ::Test::UiNodeTest<KQObject> {
  protected:
    KQObjectTest() : UiNodeTest("Obj") {}
};

// The test looks once a frame, so a wait may be seen to end a few frames late but must not end
// early. With canSkip 5, noSkip 1 and a skip at 0.25 s, the time must lie between 1 s and 1 s plus
// three frames.
struct WaitCase {
    const char* name;
    float canSkip, noSkip;
    float skipAt;           // < 0: no skip
    double endMin, endMax;  // seconds after the start
};

class WaitForTest : public KQObjectTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForTest, EndsAfterTheExpectedTime) {
    const WaitCase c = GetParam();
    const double start = Now();
    auto h = subject->StartCo(subject->WaitFor(c.canSkip, c.noSkip), "Wait");
    ASSERT_TRUE(h.IsRunning());
    // The 10 s cap turns a wait that never ends into a failed assertion below instead of an
    // endless loop.
    while (h.IsRunning() && Now() - start < 10) {
        // Raised before the frame runs: a skip at 1 s is set after 64 frames and must end the wait
        // within the next two.
        if (c.skipAt >= 0 && Now() - start >= c.skipAt) subject->isSkip = true;
        Frames(1);
    }
    ASSERT_FALSE(h.IsRunning());
    const double took = Now() - start;
    EXPECT_GE(took, c.endMin) << c.name;
    EXPECT_LE(took, c.endMax) << c.name;
}

constexpr double kF = 1.0 / 64.0;
INSTANTIATE_TEST_SUITE_P(
    Cases, WaitForTest,
    ::testing::Values(WaitCase{"no skip runs the whole skippable time", 3, 0, -1, 3.0, 3.0 + 3 * kF},
                      WaitCase{"skip after one second", 3, 0, 1, 1.0, 1.0 + 2 * kF},
                      WaitCase{"skip in the unskippable phase waits it out", 5, 1, 0.25f, 1.0, 1.0 + 3 * kF},
                      WaitCase{"no skip with both phases", 1, 1, -1, 2.0, 2.0 + 4 * kF}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(KQObjectTest, WaitForClearsAnOldSkipAndWaitsAtLeastOneFrame) {
    subject->isSkip = true;
    auto h = subject->StartCo(subject->WaitFor(3, 0), "Wait");
    // The stale request is already gone when StartCo returns, so a skip meant for this wait has to
    // be set after the start.
    EXPECT_FALSE(subject->isSkip);
    subject->isSkip = true;  // requested during the first phase
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
}

engine::Routine HalfSecond() {
    co_await engine::Seconds{0.5f};
}

TEST_F(KQObjectTest, WaitEndWaitsForTheOtherRoutine) {
    auto other = subject->StartCo(HalfSecond(), "Other");
    auto waiter = subject->StartCo(subject->WaitEnd(other), "WaitEnd");
    RunFor(0.25f);
    EXPECT_TRUE(waiter.IsRunning());
    // Brings the total to 0.75 s, past the other routine's half second.
    RunFor(0.5f);
    EXPECT_FALSE(other.IsRunning());
    EXPECT_FALSE(waiter.IsRunning());
}

}  // namespace
