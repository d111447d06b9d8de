// Button, Toggle and ScrollView driven through the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineTestBase.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ScrollView.h"
#include "engine/Toggle.h"

using namespace engine;

namespace {

class WidgetsTest : public Test::EngineTestBase {
  protected:
    // Press and release are queued together and handled in a single frame, so a click must not
    // depend on a frame passing between them.
    void Tap(Vec2 p) {
        Input::QueuePointer(Input::RawKind::Down, p);
        Input::QueuePointer(Input::RawKind::Up, p);
        Frame();
    }
    // Adds a T under parent with its size and world position set. The position is given in world
    // space, so a tap at the same point hits it wherever the parent stands.
    template <class T>
    T* Place(Node* parent, Vec2 at, Vec2 size) {
        T* n = parent->AddChild<T>();
        n->SetSizeDelta(size);
        n->SetPosition({at.x, at.y, 0});
        return n;
    }
};

// A button reacts only if both its own flag and the group above it allow it.
TEST_F(WidgetsTest, ButtonClicksOnlyWhileInteractable) {
    struct Case {
        bool own, group, expectClick;
    };
    for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "own " << c.own << " group " << c.group);
        // Clears the panel of the previous case, whose button would otherwise lie at the same
        // point. Root() is asked for again afterwards.
        Engine::Get().Reset();
        Node* panel = Root().AddChild<Node>("Panel");
        panel->AddGroupFader().interactable = c.group;
        auto* b = Place<Button>(panel, {100, 100}, {80, 80});
        b->SetInteractable(c.own);
        int clicks = 0;
        b->onClick += [&] { ++clicks; };
        Tap({100, 100});
        EXPECT_EQ(clicks, c.expectClick ? 1 : 0);
        // A click made from code obeys the same condition as a tap, so the count goes from 1 to 2,
        // or stays at 0.
        b->Click();
        EXPECT_EQ(clicks, c.expectClick ? 2 : 0);
        EXPECT_EQ(b->IsInteractable(), c.expectClick);
    }
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndNotifiesOnlyOnChange) {
    auto* t = Place<Toggle>(&Root(), {100, 100}, {80, 80});
    Node* check = t->AddChild<Node>("Check");
    t->SetGraphic(check);
    // Setting the graphic applies the current state at once: the toggle is off, so the check is
    // hidden before anything is clicked.
    EXPECT_FALSE(check->ActiveSelf());
    std::vector<bool> changes;
    int clicks = 0;
    t->onValueChanged += [&](bool on) { changes.push_back(on); };
    t->onClick += [&] { ++clicks; };

    Tap({100, 100});
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(check->ActiveSelf());
    EXPECT_EQ(clicks, 1);
    t->SetIsOn(true);          // no change
    // The second argument turns off the notification only; the state and the graphic still change.
    t->SetIsOn(false, false);  // quiet
    EXPECT_FALSE(check->ActiveSelf());
    t->SetIsOn(true);
    // Two entries, one from the tap and one from the last SetIsOn. The repeated true and the quiet
    // false add none.
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));

    t->SetInteractable(false);
    Tap({100, 100});
    EXPECT_TRUE(t->IsOn());
}

class ScrollViewTest : public WidgetsTest {
  protected:
    // The list is 600 taller than the window, which is the whole scroll range that the tests below
    // count with.
    void SetUp() override {
        WidgetsTest::SetUp();
        // a 200 × 300 window onto a 200 × 900 list
        sv = Place<ScrollView>(&Root(), {270, 480}, {200, 300});
        sv->Content()->SetSizeDelta({0, 900});
        sv->onValueChanged += [this](Vec2 p) { changes.push_back(p); };
        // Lets the view settle before a test acts. This frame must report no change, as the first
        // test expects exactly one entry after its own.
        Frame();
    }
    // Plays each point of the path in its own frame, but only queues the release, so the caller
    // can look at the view while it is still dragged and ends the drag with its next Frame(). The
    // path must not be empty.
    void Drag(std::vector<Vec2> path) {
        Input::QueuePointer(Input::RawKind::Down, path.front());
        Frame();
        for (size_t i = 1; i < path.size(); ++i) {
            Input::QueuePointer(Input::RawKind::Move, path[i]);
            Frame();
        }
        Input::QueuePointer(Input::RawKind::Up, path.back());
    }
    // 0 at the top of the list, 600 at its end.
    float ContentY() const { return sv->Content()->AnchoredPosition().y; }

    ScrollView* sv = nullptr;
    std::vector<Vec2> changes;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndMapsNormalizedPositions) {
    EXPECT_NEAR(sv->NormalizedPosition().y, 1, 1e-5);
    sv->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(ContentY(), 600, 1e-3);  // the list's bottom sits at the window's bottom
    // Normalized y runs from 1 at the top to 0 at the bottom, so 0.25 gives (1 - 0.25) * 600 =
    // 450.
    sv->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(ContentY(), 450, 1e-3);
    EXPECT_NEAR(sv->NormalizedPosition().y, 0.25f, 1e-5);
    Frame();
    // Two positions were set before this frame, yet one change is reported, with the last value.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes.back().y, 0.25f, 1e-5);
}

TEST_F(ScrollViewTest, DragMovesTheEnabledAxisAndTakesTheClickFromItems) {
    auto* item = Place<Button>(sv->Content(), {270, 480}, {200, 100});
    int clicks = 0;
    item->onClick += [&] { ++clicks; };
    sv->inertia = false;
    Drag({{270, 480}, {270, 500}, {300, 580}});  // the drag starts after 20 px
    Frame();
    EXPECT_EQ(clicks, 0);
    // The travel counts from the point where the drag started: 580 - 500 = 80. The sideways 30 px
    // are ignored.
    EXPECT_NEAR(ContentY(), 80, 1e-3);
    EXPECT_EQ(sv->Content()->AnchoredPosition().x, 0);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 1 - 80.f / 600, 1e-4);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_NEAR(ContentY(), 80, 1e-3);  // no inertia: it stays
}

TEST_F(ScrollViewTest, InertiaCoastsAndDecays) {
    Drag({{270, 400}, {270, 420}, {270, 500}});
    Frame();  // release
    const float v1 = sv->Velocity().y, y1 = ContentY();
    ASSERT_GT(v1, 100);
    Frame();
    const float v2 = sv->Velocity().y;
    // The rate is the share of velocity left after one second, so one frame multiplies by
    // rate^kDt. The next check shows that the slowed velocity is the one that moves the list.
    EXPECT_NEAR(v2, v1 * std::pow(sv->decelerationRate, kDt), 1e-2);
    EXPECT_NEAR(ContentY(), y1 + v2 * kDt, 1e-2);
    for (int i = 0; i < 600; ++i) Frame();
    // Decay alone only approaches zero, so the view has to cut off a small velocity for this to
    // hold exactly.
    EXPECT_EQ(sv->Velocity().y, 0);
    const float rest = ContentY();
    EXPECT_GT(rest, y1);
    // The list stopped before the end of its range, so it was the decay and not the edge that
    // halted it.
    EXPECT_LT(rest, 600);
    Frame();
    EXPECT_EQ(ContentY(), rest);
}

TEST_F(ScrollViewTest, PullingPastTheEdgeStretchesAndSpringsBack) {
    sv->inertia = false;
    // The move to 470 is only 10 px, so the drag starts at 450 and leaves 80 px of travel, the
    // bound the stretch must stay under.
    Drag({{270, 480}, {270, 470}, {270, 450}, {270, 370}});  // pull the list down past its top by 100
    EXPECT_TRUE(sv->IsDragging());
    const float stretched = ContentY();
    EXPECT_LT(stretched, -10);  // it follows a little
    EXPECT_GT(stretched, -80);  // but less than the finger
    Frame();
    EXPECT_FALSE(sv->IsDragging());
    // The spring back works with inertia turned off.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_NEAR(ContentY(), 0, 0.5f);
    EXPECT_NEAR(sv->NormalizedPosition().y, 1, 1e-3);
}

}  // namespace
