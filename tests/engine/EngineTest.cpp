/*
 * Checks the engine's main loop: the order of the passes in a frame, fixed steps, delayed calls,
 * the draw walk, reset, and the pause and quit notices. Most tests start work on the shared
 * engine, run frames of 0.02 s, which is one fixed step, and then look at what was recorded.
 * Recorder logs its update calls and DrawProbe the alpha it is drawn with, so a test can compare
 * whole sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTestBase.h"
#include "engine/Engine.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class EngineTest : public Test::EngineTestBase {
  protected:
    Engine& E() { return Engine::Get(); }
};

// Writes its per-frame and fixed-step calls into a log.
class Recorder : public Node {
  public:
    // Both kinds of update are switched on here for the node to receive them.
    explicit Recorder(Log* log) : Node("Recorder"), log_(log) {
        SetUpdateEnabled(true);
        SetFixedUpdateEnabled(true);
    }
    void OnUpdate(float) override { log_->push_back("update"); }
    void OnFixedUpdate() override { log_->push_back("fixed"); }

  private:
    Log* log_;
};

// Waits before it writes, so starting it logs nothing and each later resume adds one entry. It has
// no end of its own and must be stopped from outside.
Routine EveryFrame(Log* log) {
    for (;;) {
        co_await NextFrame{};
        log->push_back("routine");
    }
}

TEST_F(EngineTest, FramePassesRunInOrder) {
    Log log;
    Recorder* rec = E().Root().AddChild<Recorder>(&log);
    Tween t = Tweens::Value(0.f, 1.f, 10.f, [&](float) { log.push_back("tween"); });
    rec->StartCo(EveryFrame(&log), "EveryFrame");
    E().Invoke(rec, "call", 0, [&] { log.push_back("invoke"); });
    E().DeferCall([&] { log.push_back("deferred"); });

    E().RunFrame(0.02f);
    // The order in which the work was set up differs from the order expected here, so the log
    // shows the order of the passes and not that of registration.
    EXPECT_EQ(log, (Log{"fixed", "update", "tween", "routine", "invoke", "deferred"}));
    log.clear();
    E().RunFrame(0.02f);
    // The invoked and the deferred call were due once and are gone in the second frame.
    EXPECT_EQ(log, (Log{"fixed", "update", "tween", "routine"}));
    // The tween has nearly all of its 10 seconds left and its callback writes to the local log, so
    // it is stopped before the log goes out of scope.
    t.Kill();
}

TEST_F(EngineTest, FixedStepsFollowTheAccumulatorWithClamping) {
    struct Case {
        const char* what;
        std::vector<float> dts;
        std::vector<int> steps;
    };
    // A step runs for each full 0.02 s gathered, and the rest is kept: 0.05 gives 2 steps and
    // leaves 0.01, which the next 0.01 completes to a third. A frame counts for at most 0.1 s, so
    // 0.5 and 2 both give 5 steps.
    const Case cases[] = {
        {"one step per 0.02", {0.02f, 0.02f}, {1, 1}},
        {"short frames add up", {0.01f, 0.01f, 0.01f}, {0, 1, 0}},
        {"remainder carries", {0.05f, 0.01f}, {2, 1}},
        {"0.1 is five", {0.1f}, {5}},
        {"long frames are clamped", {0.5f, 2.f}, {5, 5}},
        {"zero and negative frames run nothing", {0.f, -1.f}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the reset, time left over from one case would add a step to the next.
        E().Reset();
        Log log;
        E().Root().AddChild<Recorder>(&log);
        for (size_t i = 0; i < c.dts.size(); ++i) {
            log.clear();
            E().RunFrame(c.dts[i]);
            EXPECT_EQ(std::count(log.begin(), log.end(), "fixed"), c.steps[i]) << "frame " << i;
            EXPECT_LE(Time::DeltaTime(), 0.1f);
        }
    }
}

TEST_F(EngineTest, InvokeWaitsAndCancelsByOwnerAndName) {
    int a = 0, b = 0, c = 0;
    // Only the addresses of these two matter, as identities of the owners; their values are not
    // used.
    const int ownerA = 0, ownerB = 0;
    E().Invoke(&ownerA, "x", 0.5f, [&] { ++a; });
    E().Invoke(&ownerA, "y", 0.5f, [&] { ++b; });
    E().Invoke(&ownerB, "x", 0.5f, [&] { ++c; });
    // Must drop just one of the three calls: "y" has the same owner and ownerB has the same name,
    // and both stay.
    E().CancelInvoke(&ownerA, "x");
    EXPECT_FALSE(E().IsInvoking(&ownerA, "x"));
    EXPECT_TRUE(E().IsInvoking(&ownerA, "y"));

    for (int i = 0; i < 24; ++i) E().RunFrame(0.02f);  // 0.48 s
    EXPECT_EQ(b + c, 0);
    // The 25th frame brings the time to 0.5 s, when the two remaining calls fall due.
    E().RunFrame(0.02f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 1);
    EXPECT_FALSE(E().IsInvoking(&ownerA, "y"));

    // cancelling by owner alone drops all its calls; a call may schedule the next one
    std::function<void()> again = [&] {
        ++a;
        // The lambda reaches the variable `again` by reference, so no call may be pending once
        // this test returns; the cancel by owner below sees to that.
        E().Invoke(&ownerA, "again", 0.1f, again);
    };
    E().Invoke(&ownerA, "again", 0.1f, again);
    E().Invoke(&ownerA, "other", 0.1f, [&] { ++b; });
    for (int i = 0; i < 16; ++i) E().RunFrame(0.02f);  // fires at 0.1, 0.2, 0.3
    EXPECT_EQ(a, 3);
    // At 0.32 s the call for 0.4 s is already waiting, so the frames after this would raise the
    // count if the cancel missed it.
    E().CancelInvoke(&ownerA);
    for (int i = 0; i < 20; ++i) E().RunFrame(0.02f);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
}

// Records what the draw pass hands it.
class DrawProbe : public Node {
  public:
    DrawProbe(std::string name, std::vector<std::pair<std::string, float>>* out)
        : Node(std::move(name)), out_(out) {}
    void Draw(DrawList&, const Affine2D&, float alpha) const override { out_->push_back({Name(), alpha}); }

  private:
    std::vector<std::pair<std::string, float>>* out_;
};

TEST_F(EngineTest, DrawListWalksActiveNodesWithGroupAlphaAndClips) {
    std::vector<std::pair<std::string, float>> drawn;
    Node& root = E().Root();
    auto* a = root.AddChild<DrawProbe>("a", &drawn);
    auto* a1 = a->AddChild<DrawProbe>("a1", &drawn);
    a1->AddChild<DrawProbe>("a1x", &drawn);
    auto* a2 = a->AddChild<DrawProbe>("a2", &drawn);
    auto* b = root.AddChild<DrawProbe>("b", &drawn);
    auto* hidden = root.AddChild<DrawProbe>("hidden", &drawn);
    auto* faded = root.AddChild<DrawProbe>("faded", &drawn);
    faded->AddChild<DrawProbe>("fadedChild", &drawn);

    // Group alphas multiply down the tree: a1 gets 0.5 × 0.5 = 0.25 and a1x, which has no group,
    // takes that over. a2 ignores the groups above it and keeps 0.8 instead of 0.4.
    a->AddGroupFader().alpha = 0.5f;
    a1->AddGroupFader().alpha = 0.5f;
    a2->AddGroupFader().alpha = 0.8f;
    a2->Group()->ignoreParentGroups = true;
    hidden->SetActive(false);
    // A group alpha of zero leaves out the node and its child altogether, just as the inactive
    // node is left out.
    faded->AddGroupFader().alpha = 0;
    // Siblings are drawn in order, so this moves a and all below it behind b in the expected list.
    a->SetAsLastSibling();

    b->SetPosition({100, 200, 0});
    b->SetSizeDelta({40, 20});
    // Turned by 90 degrees about its centre at (100, 200), the 40 by 20 rectangle covers 20 by 40
    // on screen, from (90, 180) to (110, 220).
    b->SetLocalRotationZ(90);
    b->SetClipsChildren(true);
    b->AddChild<DrawProbe>("bChild", &drawn);

    DrawList list;
    // The probes add no commands of their own, so the list holds just the clip pair checked below.
    E().BuildDrawList(list);
    const std::vector<std::pair<std::string, float>> expected = {
        {"b", 1.f}, {"bChild", 1.f}, {"a", 0.5f}, {"a1", 0.25f}, {"a1x", 0.25f}, {"a2", 0.8f}};
    EXPECT_EQ(drawn, expected);

    // the clip wraps b's children only, as the screen box of the turned rectangle
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.Commands()[0].kind, DrawCommand::Kind::PushClip);
    EXPECT_EQ(list.Commands()[1].kind, DrawCommand::Kind::PopClip);
    const RectF clip = list.Commands()[0].rect;
    EXPECT_NEAR(clip.x, 90, 1e-3);
    EXPECT_NEAR(clip.y, 180, 1e-3);
    EXPECT_NEAR(clip.width, 20, 1e-3);
    EXPECT_NEAR(clip.height, 40, 1e-3);
}

TEST_F(EngineTest, RootFollowsTheWindowAndResetClearsEverything) {
    Screen::SetSize(800, 600);
    Node* corner = E().Root().AddChild<Node>("Corner");
    corner->SetAnchor({1, 1});
    corner->SetPivot({1, 1});
    E().RunFrame(0.02f);
    EXPECT_EQ(E().Root().RectSize(), (Vec2{800, 600}));
    EXPECT_EQ(corner->Position().XY(), (Vec2{800, 600}));

    int calls = 0;
    E().Invoke(this, "late", 1, [&] { ++calls; });
    Tween t = Tweens::Value(0.f, 1.f, 5.f, [](float) {});
    // The null log is harmless only because the reset comes before the next frame; a resumed
    // routine would write through it.
    E().Root().StartCo(EveryFrame(nullptr), "never resumed");
    E().Reset();
    EXPECT_EQ(E().Root().ChildCount(), 0u);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(Scheduler::Get().RunningCount(), 0);
    EXPECT_EQ(Time::FrameCount(), 0);
    // These frames make 1.2 s, past the 1 s at which the dropped call would have fired.
    for (int i = 0; i < 60; ++i) E().RunFrame(0.02f);
    EXPECT_EQ(calls, 0);
}

TEST_F(EngineTest, QuitNoticeIsRaisedOnce) {
    int quits = 0;
    std::vector<bool> pauses;
    E().onApplicationQuit += [&] { ++quits; };
    E().onApplicationPause += [&](bool p) { pauses.push_back(p); };
    E().NotifyPause(true);
    // Pausing while already paused raises no second notice; only a change of state does.
    E().NotifyPause(true);
    E().NotifyPause(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    E().Quit();
    // Quit has already raised the notice, so this second route to it must stay silent.
    E().NotifyQuit();
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(E().QuitRequested());
}

}  // namespace
