/*
 * Drives coroutines through Engine::RunFrame and checks when they advance and when their frames
 * are torn down. A RoutineHost runs a routine's first step inside StartCo and returns a CoHandle;
 * later steps come from engine frames, and an awaited child or tween holds its awaiter back until
 * it ends. Teardown is observed through RAII objects inside the coroutine frames, whose
 * destructors count or read nodes. The second half ties routines to nodes, where they must end
 * before the node's subtree goes. The engine is global, so the fixture resets it before and after
 * a test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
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
    // The default step of 1/16 s is exact in binary, so sums such as 4 × 1/16 = 0.25 carry no
    // rounding error.
    static void Frame(float dt = 1.f / 16) { Engine::Get().RunFrame(dt); }

    // Lives as long as the fixture and so outlasts the locals of a test body. A routine whose
    // cleanup writes to such locals has to end before the body returns.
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
    // The second frame ends the child, which records ends[0], and resumes the parent, which
    // records ends[1] with the same FrameCount. The parent then waits for another frame, but the
    // child's coroutine frame is already destroyed, so alive is back to 0.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(alive, 0);
}

TEST_F(RoutineTest, StoppingParentDestroysTheAwaitedChild) {
    std::vector<long long> ends;
    int alive = 0;
    CoHandle h = host.StartCo(Parent(&ends, &alive), "Parent");
    ASSERT_EQ(alive, 1);
    // StopCo tears down the whole chain before it returns: alive is checked with no frame in
    // between.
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
    // The host's destructor did the stopping. The two frames below would let the child finish and
    // fill ends if it were still scheduled.
    EXPECT_EQ(alive, 0);
    Frame();
    Frame();
    EXPECT_TRUE(ends.empty());
}

Routine Forever(int* alive) {
    Guard g(alive);
    for (;;) co_await NextFrame{};
}

// RestartCo ends the handle's routine and starts the new one in its place. The first pass hands it
// an empty handle, which leaves nothing to stop; on the later passes alive stays at 1 instead of
// growing to 2 and 3.
TEST_F(RoutineTest, RestartCoNeverRunsTwo) {
    int alive = 0;
    CoHandle h;
    for (int i = 0; i < 3; ++i) {
        h = host.RestartCo(h, Forever(&alive), "Forever");
        EXPECT_EQ(alive, 1);
        Frame();
    }
    EXPECT_EQ(Scheduler::Get().RunningCount(), 1);
    // An empty Routine makes this a plain stop: the old one ends and the returned handle is not
    // running.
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
    // Each frame now counts for 1/32 s, so the same 0.25 s takes 8 frames instead of 4.
    Time::SetTimeScale(0.5f);
    host.StartCo(Wait(0.25f, &done), "Wait");
    for (int i = 0; i < 7; ++i) Frame(1.f / 16);
    EXPECT_FALSE(done);
    Frame(1.f / 16);
    EXPECT_TRUE(done);
}

// With first set it throws inside StartCo, otherwise on its first resume, inside RunFrame. The
// co_await in the body makes it a coroutine in both cases, so the exception passes through the
// routine machinery and not out of the call to Throws itself.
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
    // The child's exception surfaces at the parent's co_await and is handled there. Nothing may
    // leave the Frame call below, since an exception escaping from it would fail the test.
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
        // 0.25 s at 1/16 s a frame is four frames: the one below plus three in the else branch. In
        // the kill pass the tween has run for a single frame, and the routine has to be resumed by
        // the end of the next one.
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
    // No frame follows, so resumed must be set during StartCo itself.
    host.StartCo(AwaitTween(Tween{}, &resumed), "AwaitTween");
    EXPECT_TRUE(resumed);
}

}  // namespace

// ---- lifetimes: routines that belong to nodes ----

namespace {

// Runs a function when it goes: the RAII cleanup a routine frame keeps.
struct OnExit {
    // Build it in place: a copy would run fn a second time from its own destructor.
    std::function<void()> fn;
    ~OnExit() {
        if (fn) fn();
    }
};

// What a cleanup found when its frame was torn down.
struct Seen {
    std::string partName;  // the panel's child, read through a pointer the panel keeps
    // Starts false, so a cleanup that never ran fails the same check as one that ran too late.
    bool panelWhole = false;
    int cleanups = 0;
};

// A node with a part of its own (a child) and a member; its routines read both on the way out.
class Panel : public Node {
  public:
    explicit Panel(std::string name = "Panel") : Node(std::move(name)) { part = AddChild<Node>("Part"); }
    // This body runs before the Node base is destroyed, so a cleanup that starts only after it
    // finds whole false.
    ~Panel() override { whole = false; }

    // The body loops for good, so its cleanup runs only when something else tears the frame down.
    // Both the steps and the cleanup reach the panel through this, which is why the routine must
    // not outlive it.
    Routine Hold(Seen* seen) {
        OnExit check{[this, seen] {
            seen->partName = part->Name();
            seen->panelWhole = whole;
            ++seen->cleanups;
        }};
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }

    // Its cleanup reaches only the part: a plain delete by a holder leaves that standing.
    Routine HoldPart(Seen* seen) {
        // The pointer to the part is copied into the lambda, so the cleanup does not go through a
        // panel whose own destructor may already have run.
        OnExit check{[p = part, seen] {
            seen->partName = p->Name();
            ++seen->cleanups;
        }};
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    }

    Node* part = nullptr;
    bool whole = true;
    int steps = 0;
};

// A routine of no node that keeps a pointer to one.
Routine Watch(Node* node, std::string* seen) {
    OnExit check{[node, seen] { *seen = node->Name(); }};
    for (;;) co_await NextFrame{};
}

Routine AwaitHold(Panel* panel, Seen* panelSeen, bool* after, int* cleanups) {
    OnExit e{[cleanups] { ++*cleanups; }};
    // Hold never finishes by itself, so after can become true only if tearing Hold down resumed
    // this routine.
    co_await panel->Hold(panelSeen);
    *after = true;
}

class RoutineLifetimeTest : public RoutineTest {
  protected:
    static Node& Root() { return Engine::Get().Root(); }
};

// The same body runs on the panel and on a sibling, because the stop has to follow the node the
// routine belongs to and not only its host. After Destroy a frame runs before the checks; Reset
// has to finish its work before it returns.
TEST_F(RoutineLifetimeTest, ANodesRoutinesStopWhileTheWholeSubtreeStillStands) {
    enum class Way { DestroyThePanel, DestroyAnAncestor, ResetTheEngine };
    for (Way way : {Way::DestroyThePanel, Way::DestroyAnAncestor, Way::ResetTheEngine}) {
        SCOPED_TRACE(static_cast<int>(way));
        Engine::Get().Reset();
        Node* holder = Root().AddChild<Node>("Holder");
        Panel* panel = holder->AddChild<Panel>();
        Node* sibling = holder->AddChild<Node>("Sibling");
        Seen onPanel, onSibling;
        CoHandle own = panel->StartCo(panel->Hold(&onPanel), "Own");
        // a routine of the panel run by a node of the same subtree
        CoHandle lent = sibling->StartCo(panel->Hold(&onSibling), "Lent");
        // at a reset every routine stops before the tree goes, those of plain hosts too
        std::string watched;
        // Started for the reset only: host outlives the panel in the other two ways, so this
        // cleanup would run later and read a part that is gone.
        if (way == Way::ResetTheEngine) host.StartCo(Watch(panel->part, &watched), "Watch");
        Frame();
        switch (way) {
            case Way::DestroyThePanel:
                panel->Destroy();
                Frame();
                break;
            case Way::DestroyAnAncestor:
                holder->Destroy();
                Frame();
                break;
            case Way::ResetTheEngine:
                Engine::Get().Reset();
                break;
        }
        for (const Seen* s : {&onPanel, &onSibling}) {
            // Exactly one: 0 would mean the frame was never torn down, 2 that it was torn down
            // twice.
            EXPECT_EQ(s->cleanups, 1);
            EXPECT_EQ(s->partName, "Part");
            EXPECT_TRUE(s->panelWhole);
        }
        EXPECT_FALSE(own.IsRunning());
        EXPECT_FALSE(lent.IsRunning());
        if (way == Way::ResetTheEngine) {
            EXPECT_EQ(watched, "Part");
        }
        // A routine still scheduled would be resumed here, into a node that no longer exists.
        Frame();
    }
}

TEST_F(RoutineLifetimeTest, ARoutineOfANodeRunByAnotherHostStopsWhenTheNodeGoes) {
    Panel* panel = Root().AddChild<Panel>();
    Seen rootSeen, childSeen;
    bool after = false;
    int waiterCleanups = 0;
    int alive = 0;
    CoHandle asRoot = host.StartCo(panel->Hold(&rootSeen), "AsRoot");
    CoHandle waiter = host.StartCo(AwaitHold(panel, &childSeen, &after, &waiterCleanups), "Waiter");
    CoHandle unrelated = host.StartCo(Forever(&alive), "Unrelated");
    // Creating a routine runs none of its body; that begins with StartCo. This one is kept back
    // until its panel is gone.
    Routine notStarted = panel->Hold(&rootSeen);
    Frame();
    // Two Hold bodies are running, one directly and one under the waiter. Each took a step in
    // StartCo and another in the frame, so 2 × 2 = 4, and notStarted added none.
    ASSERT_EQ(panel->steps, 4);

    panel->Destroy();
    Frame();
    for (int i = 0; i < 3; ++i) Frame();  // a resume into the dead panel would be seen here
    EXPECT_FALSE(asRoot.IsRunning());
    EXPECT_EQ(rootSeen.cleanups, 1);
    EXPECT_TRUE(rootSeen.panelWhole);
    // the routine that waited for the panel's routine goes with it, never past its co_await
    EXPECT_FALSE(waiter.IsRunning());
    EXPECT_EQ(childSeen.cleanups, 1);
    EXPECT_EQ(waiterCleanups, 1);
    EXPECT_FALSE(after);
    // a routine that belongs to no node keeps running on the host
    EXPECT_TRUE(unrelated.IsRunning());
    EXPECT_EQ(alive, 1);
    // a body made before its node went never runs
    CoHandle late = host.StartCo(std::move(notStarted), "Late");
    EXPECT_FALSE(late.IsRunning());
    // Still 1, from asRoot: the late body never began, so its OnExit was never constructed.
    EXPECT_EQ(rootSeen.cleanups, 1);
    // Its Guard writes to the local alive, and host lives longer than this body, so the routine
    // has to end here.
    host.StopCo(unrelated);
    EXPECT_EQ(alive, 0);

    // a loose node deleted by its holder: its routines stop before its children go
    auto loose = std::make_unique<Panel>("Loose");
    Seen looseSeen;
    CoHandle h = host.StartCo(loose->HoldPart(&looseSeen), "Loose");
    // The deletion itself must stop the routine, as no frame runs before the checks.
    loose.reset();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(looseSeen.cleanups, 1);
    EXPECT_EQ(looseSeen.partName, "Part");
    Frame();
}

// A frame whose cleanup stops its own routine, or every routine of its host.
Routine StopsOnTheWayOut(RoutineHost* stopper, const CoHandle* self, bool all, int* cleanups) {
    // The capture copies the pointers, not the handle. The caller assigns its handle only after
    // StartCo has returned, so the cleanup has to read it through self when it runs; a copy taken
    // at the start would be empty.
    OnExit e{[=] {
        ++*cleanups;
        if (all)
            stopper->StopAllCo();
        else
            stopper->StopCo(*self);
    }};
    for (;;) co_await NextFrame{};
}

// Here the cleanup runs as the body reaches its end, so StopCo arrives while the routine is still
// executing its last step.
Routine EndsOnTheWayOut(RoutineHost* stopper, const CoHandle* self, int* cleanups) {
    OnExit e{[=] {
        ++*cleanups;
        stopper->StopCo(*self);
    }};
    co_await NextFrame{};
}

// The inner routine gets the outer one's handle. Tearing down the outer destroys the inner, whose
// cleanup then asks to stop the outer once more.
Routine AwaitsAStopper(RoutineHost* stopper, const CoHandle* self, int* cleanups) {
    co_await StopsOnTheWayOut(stopper, self, false, cleanups);
}

// A stop that arrives while the same routine is already being torn down must do nothing more. The
// table pairs the bodies that stop again with the events that can start the teardown, and expects
// one cleanup from each.
TEST_F(RoutineLifetimeTest, ACleanupThatStopsItsOwnRoutineAgainEndsOnce) {
    enum class Body { StopsItself, StopsItsHost, StopsItsParent, EndsAndStopsItself };
    enum class End { StopCo, HostGoes, EngineReset, OnItsOwn };
    struct Case {
        Body body;
        End end;
    };
    const Case cases[] = {
        {Body::StopsItself, End::StopCo},          {Body::StopsItsHost, End::StopCo},
        {Body::StopsItsParent, End::StopCo},       {Body::StopsItself, End::HostGoes},
        {Body::StopsItsHost, End::HostGoes},       {Body::StopsItsParent, End::HostGoes},
        {Body::StopsItself, End::EngineReset},     {Body::StopsItsParent, End::EngineReset},
        {Body::EndsAndStopsItself, End::OnItsOwn},
    };
    for (const Case& c : cases) {
        // The tens digit is the body and the units digit the end: 21 is StopsItsParent with
        // HostGoes.
        SCOPED_TRACE(static_cast<int>(c.body) * 10 + static_cast<int>(c.end));
        Engine::Get().Reset();
        Node* owner = Root().AddChild<Node>("Owner");
        int cleanups = 0, alive = 0;
        CoHandle h;
        switch (c.body) {
            case Body::StopsItself:
            case Body::StopsItsHost:
                h = owner->StartCo(StopsOnTheWayOut(owner, &h, c.body == Body::StopsItsHost, &cleanups));
                break;
            case Body::StopsItsParent:
                h = owner->StartCo(AwaitsAStopper(owner, &h, &cleanups));
                break;
            case Body::EndsAndStopsItself:
                h = owner->StartCo(EndsOnTheWayOut(owner, &h, &cleanups));
                break;
        }
        owner->StartCo(Forever(&alive), "Other");
        Frame();
        switch (c.end) {
            case End::StopCo:
                owner->StopCo(h);
                break;
            case End::HostGoes:
                owner->Destroy();
                Frame();
                break;
            case End::EngineReset:
                Engine::Get().Reset();
                break;
            case End::OnItsOwn:
                // The shared Frame above has already resumed this body past its only co_await and
                // ended it; this one checks that a further frame changes nothing.
                Frame();
                break;
        }
        EXPECT_EQ(cleanups, 1);
        EXPECT_FALSE(h.IsRunning());
        // only stopping the host's routines takes the other one along
        const bool otherStays =
            c.body != Body::StopsItsHost && (c.end == End::StopCo || c.end == End::OnItsOwn);
        // For StopsItself with StopCo the owner stays and so does Other, giving 1. With
        // StopsItsHost the cleanup calls StopAllCo and takes Other along, giving 0, as do a
        // destroyed owner and a reset.
        EXPECT_EQ(alive, otherStays ? 1 : 0);
        Frame();
        // Other may still be running, and its Guard points at this pass's alive, so it has to end
        // before the loop's locals go.
        Engine::Get().Reset();
    }
}

}  // namespace
