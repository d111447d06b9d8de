#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

class RoutineTest : public ::testing::Test {
  protected:
    void SetUp() override { Engine::Get().Reset(); }
    void TearDown() override { Engine::Get().Reset(); }
    static void Frame(float dt = 1.f / 16) { Engine::Get().RunFrame(dt); }

    RoutineHost host;
};

// Counts how many frames of a routine are alive; destroying the frame runs the destructor.
struct Guard {
    int* alive;
    explicit Guard(int* a) : alive(a) { ++*alive; }
    ~Guard() { --*alive; }
};

Routine Steps(std::vector<int>* log) {
    log->push_back(1);
    co_await NextFrame{};
    log->push_back(2);
    co_await NextFrame{};
    log->push_back(3);
}

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOneStepPerFrame) {
    std::vector<int> log;
    CoHandle h = host.StartCo(Steps(&log), "Steps");
    EXPECT_EQ(log, std::vector<int>{1});
    EXPECT_TRUE(h.IsRunning());
    Frame();
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    Frame();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(h.IsRunning());
}

Routine Child(std::vector<long long>* ends, int* alive) {
    Guard g(alive);
    co_await NextFrame{};
    co_await NextFrame{};
    ends->push_back(Time::FrameCount());
}

Routine Parent(std::vector<long long>* ends, int* alive) {
    co_await Child(ends, alive);
    ends->push_back(Time::FrameCount());
    co_await NextFrame{};
}

TEST_F(RoutineTest, ChildEndResumesParentInTheSameFrame) {
    std::vector<long long> ends;
    int alive = 0;
    host.StartCo(Parent(&ends, &alive), "Parent");
    EXPECT_EQ(alive, 1);
    Frame();
    EXPECT_TRUE(ends.empty());
    Frame();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StoppingParentDestroysTheAwaitedChild) {
    std::vector<long long> ends;
    int alive = 0;
    CoHandle h = host.StartCo(Parent(&ends, &alive), "Parent");
    ASSERT_EQ(alive, 1);
    host.StopCo(h);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(h.IsRunning());
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(Scheduler::Get().RunningCount(), 0);
}

TEST_F(RoutineTest, HostDestructionStopsItsRoutines) {
    int alive = 0;
    std::vector<long long> ends;
    {
        RoutineHost local;
        local.StartCo(Parent(&ends, &alive), "Parent");
        ASSERT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    Frame();
    Frame();
    EXPECT_TRUE(ends.empty());
}

Routine Forever(int* alive) {
    Guard g(alive);
    for (;;) co_await NextFrame{};
}

TEST_F(RoutineTest, RestartCoNeverRunsTwo) {
    int alive = 0;
    CoHandle h;
    for (int i = 0; i < 3; ++i) {
        h = host.RestartCo(h, Forever(&alive), "Forever");
        EXPECT_EQ(alive, 1);
        Frame();
    }
    EXPECT_EQ(Scheduler::Get().RunningCount(), 1);
    h = host.RestartCo(h, Routine{}, "Forever");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(alive, 0);
}

Routine Wait(float seconds, bool* done) {
    co_await Seconds{seconds};
    *done = true;
}

TEST_F(RoutineTest, SecondsCountFrameTimeNotFrames) {
    bool done = false;
    host.StartCo(Wait(0.25f, &done), "Wait");
    for (int i = 0; i < 3; ++i) Frame(1.f / 16);
    EXPECT_FALSE(done);
    Frame(1.f / 16);  // 0.25 s of frame time
    EXPECT_TRUE(done);

    // time scale slows it down
    done = false;
    Time::SetTimeScale(0.5f);
    host.StartCo(Wait(0.25f, &done), "Wait");
    for (int i = 0; i < 7; ++i) Frame(1.f / 16);
    EXPECT_FALSE(done);
    Frame(1.f / 16);
    EXPECT_TRUE(done);
}

Routine Throws(bool first) {
    if (!first) co_await NextFrame{};
    throw std::runtime_error("boom");
}

Routine ThrowingChildParent(bool* caught) {
    try {
        co_await Throws(false);
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

TEST_F(RoutineTest, ExceptionsCarryTheRoutineName) {
    try {
        host.StartCo(Throws(true), "FirstStep");
        FAIL() << "no exception";
    } catch (const RoutineError& e) {
        EXPECT_EQ(e.name, "FirstStep");
        EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
    }

    host.StartCo(Throws(false), "Later");
    try {
        Frame();
        FAIL() << "no exception";
    } catch (const RoutineError& e) {
        EXPECT_EQ(e.name, "Later");
    }

    bool caught = false;
    host.StartCo(ThrowingChildParent(&caught), "Parent");
    Frame();
    EXPECT_TRUE(caught);
}

Routine AwaitTween(Tween t, bool* resumed) {
    co_await t;
    *resumed = true;
}

TEST_F(RoutineTest, AwaitingATweenResumesWhenItCompletesOrIsKilled) {
    float v = 0;
    for (bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "kill" : "complete");
        bool resumed = false;
        Tween t = Tweens::Value(0.f, 1.f, 0.25f, [&v](float x) { v = x; });
        host.StartCo(AwaitTween(t, &resumed), "AwaitTween");
        Frame(1.f / 16);
        EXPECT_FALSE(resumed);
        if (kill) {
            t.Kill();
            Frame(1.f / 16);
            EXPECT_TRUE(resumed);
        } else {
            for (int i = 0; i < 3; ++i) Frame(1.f / 16);
            EXPECT_TRUE(resumed);  // the tween pass runs before routines: same frame
            EXPECT_EQ(v, 1.f);
        }
    }
    // an inactive tween does not wait at all
    bool resumed = false;
    host.StartCo(AwaitTween(Tween{}, &resumed), "AwaitTween");
    EXPECT_TRUE(resumed);
}

}  // namespace
