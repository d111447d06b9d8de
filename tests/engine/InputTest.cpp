/*
 * Feeds raw pointer and key events to Input and checks which nodes hear about them and in what
 * order. Send queues an event and the next Frame works through the queue, so a whole gesture can
 * be played in one frame or spread over several to look at the state in between. Listeners write
 * into a shared log, which is compared as a whole so that an extra or misplaced event also fails.
 * Hit testing is called directly and needs no frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTestBase.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Node.h"

using namespace engine;

namespace {

// The handlers added by Listen capture the fixture. The base class resets the engine in TearDown,
// while the log still exists.
class InputTest : public Test::EngineTestBase {
  protected:
    /// A square pointer target centred at `at`.
    Node* Target(Node* parent, std::string name, Vec2 at, float size = 100) {
        Node* n = parent->AddChild<Node>(std::move(name));
        n->SetRaycastTarget(true);
        n->SetSizeDelta({size, size});
        // This is a world position, so `at` is a screen point even when the target is nested in
        // another one.
        n->SetPosition({at.x, at.y, 0});
        return n;
    }
    /// Records the events each listener gets, as "node:event".
    void Listen(Node* n, bool drags = false) {
        auto& p = n->Pointer();
        auto add = [&](Event<PointerEventData&>& e, const char* what) {
            // `current` is the node whose listener is running, which can be an ancestor of the
            // node that was hit. The handler keeps only the pointer in `what`, so pass string
            // literals.
            e += [this, what](PointerEventData& d) { log.push_back(d.current->Name() + ":" + what); };
        };
        add(p.down, "down");
        add(p.up, "up");
        add(p.click, "click");
        add(p.enter, "enter");
        add(p.exit, "exit");
        // Drag handlers change the outcome and not just the log: a node that has them can take
        // over a press and cancel its click. They are therefore added on request only.
        if (drags) {
            add(p.beginDrag, "beginDrag");
            add(p.drag, "drag");
            add(p.endDrag, "endDrag");
        }
    }
    void Send(Input::RawKind k, Vec2 p) { Input::QueuePointer(k, p); }

    std::vector<std::string> log;
};

using K = Input::RawKind;

TEST_F(InputTest, HitTestPicksTheTopmostTargetHonouringGroups) {
    enum Setup {
        Plain,
        TopInactive,
        TopPassesThrough,
        TopNotInteractable,
        ChildRegainsBlocking,
        TopNotATarget,
        Clipped
    };
    struct Case {
        const char* what;
        Setup setup;
        Vec2 point;
        const char* expected;  // nullptr = nothing
    };
    // The bottom target spans x 100..200 and the top one 160..260, so x 200 lies in both. It is
    // exactly the right edge of the bottom one, so the cases expecting "bottom" there also need
    // the edge to count as inside.
    const Case cases[] = {
        {"last drawn wins", Plain, {200, 300}, "top"},
        {"only the bottom one under the point", Plain, {120, 300}, "bottom"},
        {"nothing there", Plain, {500, 900}, nullptr},
        {"inactive nodes are ignored", TopInactive, {200, 300}, "bottom"},
        {"a non-blocking group passes through", TopPassesThrough, {200, 300}, "bottom"},
        {"a non-interactable group still blocks", TopNotInteractable, {200, 300}, "top"},
        {"a group that ignores its parents blocks again", ChildRegainsBlocking, {200, 300}, "topChild"},
        {"a node that is no target is transparent", TopNotATarget, {200, 300}, "bottom"},
        {"clipped children are not hit outside the clip", Clipped, {260, 300}, nullptr},
        {"clipped children are hit inside the clip", Clipped, {225, 300}, "topChild"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Get().Reset();
        Node* holder = Root().AddChild<Node>("Holder");
        Target(holder, "bottom", {150, 300});
        Node* top = Target(holder, "top", {210, 300});  // overlaps x 160..200
        Node* topChild = nullptr;
        if (c.setup == ChildRegainsBlocking || c.setup == Clipped) {
            topChild = Target(top, "topChild", {230, 300}, 80);
            // This matters only where the parent has a group: top then lets the pointer through,
            // but its child no longer inherits that and is hit.
            topChild->AddGroupFader().ignoreParentGroups = true;
        }
        switch (c.setup) {
            case TopInactive:
                top->SetActive(false);
                break;
            case TopPassesThrough:
                top->AddGroupFader().blocksPointer = false;
                break;
            case TopNotInteractable:
                top->AddGroupFader().interactable = false;
                break;
            case ChildRegainsBlocking:
                top->AddGroupFader().blocksPointer = false;
                break;
            case TopNotATarget:
                top->SetRaycastTarget(false);
                break;
            // The child spans x 190..270 but the clip ends at 240. Point 260 is thus inside the
            // child and still hits nothing, while 225 is inside both.
            case Clipped:
                top->SetRaycastTarget(false);
                top->SetSizeDelta({60, 100});  // x 180..240
                top->SetClipsChildren(true);
                break;
            default:
                break;
        }
        Node* hit = Input::HitTest(Root(), c.point);
        if (c.expected) {
            // This has to be fatal, since the next line reads through the pointer.
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->Name(), c.expected);
        } else {
            EXPECT_EQ(hit, nullptr);
        }
    }
}

TEST_F(InputTest, EventsGoToTheNearestListenerAndClickNeedsTheReleaseOnTheNode) {
    struct Case {
        const char* what;
        std::vector<std::pair<K, Vec2>> events;
        std::vector<std::string> expected;
    };
    // The button spans 50..150 on both axes. The release is reported to the pressed node wherever
    // it happens, but a click needs it to be over that node. An exit follows the release only if
    // the pointer was still inside, and a press that began elsewhere sends the button nothing, not
    // even an enter.
    const Case cases[] = {
        {"tap",
         {{K::Down, {100, 100}}, {K::Up, {102, 101}}},
         {"button:enter", "button:down", "button:up", "button:click", "button:exit"}},
        {"slide off and release outside",
         {{K::Down, {100, 100}}, {K::Move, {130, 100}}, {K::Move, {300, 100}}, {K::Up, {300, 100}}},
         {"button:enter", "button:down", "button:exit", "button:up"}},
        {"slide off and back",
         {{K::Down, {100, 100}}, {K::Move, {300, 100}}, {K::Move, {110, 100}}, {K::Up, {110, 100}}},
         {"button:enter", "button:down", "button:exit", "button:enter", "button:up", "button:click",
          "button:exit"}},
        {"press outside, release on it", {{K::Down, {300, 100}}, {K::Up, {100, 100}}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Get().Reset();
        log.clear();
        Node* button = Target(&Root(), "button", {100, 100});
        Listen(button);
        // The icon covers 80..120, so a move from 100 to 130 changes the hit node but not the
        // listener. The button must get no exit and enter for it.
        Target(button, "icon", {100, 100}, 40);  // the hit node; it listens to nothing
        for (auto& [k, p] : c.events) Send(k, p);
        Frame();
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(InputTest, DragGoesToTheNearestDragListenerAndCancelsTheClick) {
    // The item spans 150..250 inside the list's 50..350. The list never logs an enter or a down,
    // because the item is the nearer listener for those; only the drag passes it by.
    Node* list = Target(&Root(), "list", {200, 200}, 300);
    Listen(list, true);
    Node* item = Target(list, "item", {200, 200});
    Listen(item);

    // below the threshold it is still a tap
    Send(K::Down, {200, 200});
    Send(K::Move, {205, 200});
    Send(K::Up, {205, 200});
    Frame();
    EXPECT_EQ(log,
              (std::vector<std::string>{"item:enter", "item:down", "item:up", "item:click", "item:exit"}));

    log.clear();
    std::vector<Vec2> deltas;
    list->Pointer().drag += [&](PointerEventData& d) { deltas.push_back(d.delta); };
    Send(K::Down, {200, 200});
    Frame();
    EXPECT_TRUE(Input::PointerHeld());
    Send(K::Move, {200, 215});
    Frame();
    Send(K::Move, {200, 240});
    Send(K::Up, {200, 240});
    Frame();
    // The release at y 240 is still over the item, so it is the drag alone that suppresses the
    // click.
    EXPECT_EQ(log, (std::vector<std::string>{"item:enter", "item:down", "list:beginDrag", "list:drag",
                                             "list:drag", "item:up", "list:endDrag", "item:exit"}));
    // The first delta is the full way from the press, 200 to 215, so the distance spent on
    // reaching the threshold isn't lost. The second is 215 to 240.
    EXPECT_EQ(deltas, (std::vector<Vec2>{{0, 15}, {0, 25}}));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), (Vec2{200, 240}));
}

TEST_F(InputTest, CancelledOrRemovedPressGetsNoClick) {
    Node* button = Target(&Root(), "button", {100, 100});
    Listen(button);
    Send(K::Down, {100, 100});
    Frame();
    Input::CancelPress();
    // The release is at the very point of the press, so without the cancel it would be a click.
    Send(K::Up, {100, 100});
    Frame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "button:click"), 0);

    // the press target goes away while the pointer is down
    log.clear();
    Node* other = Target(&Root(), "other", {300, 300});
    Listen(other);
    Send(K::Down, {300, 300});
    Frame();
    other->Destroy();
    // The node is freed at the end of this frame. The later move and release must then reach
    // nobody, and the removal itself must send no exit or up.
    Frame();
    Send(K::Move, {310, 300});
    Send(K::Up, {300, 300});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"other:enter", "other:down"}));
}

TEST_F(InputTest, BackKeyShowsForExactlyOneFixedStep) {
    struct Poller : Node {
        std::vector<bool> seen;
        Poller() { SetFixedUpdateEnabled(true); }
        void OnFixedUpdate() override { seen.push_back(Input::BackKeyDown()); }
    };
    auto* p = Root().AddChild<Poller>();
    Input::QueueBackKey();
    Engine::Get().RunFrame(0.01f);  // no fixed step yet: the key waits
    EXPECT_TRUE(p->seen.empty());
    // The 0.01 s carried over and these 0.03 s make two steps of 0.02 s, and the next frame makes
    // a third. The key is held back until a step has run, so a short frame can't swallow it, and
    // it is gone again by the second step.
    Engine::Get().RunFrame(0.03f);  // two steps, the first sees it
    Engine::Get().RunFrame(0.02f);
    EXPECT_EQ(p->seen, (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(Input::BackKeyDown());
}

}  // namespace
