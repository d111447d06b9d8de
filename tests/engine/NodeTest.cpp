/*
 * Checks the node tree: layout from anchors and pivot, world and local transforms, reparenting,
 * sibling order, active flags, delayed destruction and combined groups. Each test builds a small
 * tree under the root of a freshly reset engine. Parents own their children, so the raw pointers
 * used here are valid until the frame that carries out a Destroy on the node or one of its
 * ancestors has ended. Layout, order and flags can be read back at once, while updates and
 * destruction need a frame to run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineTestBase.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

class NodeTest : public Test::EngineTestBase {};

// Only x and y are compared, so a test that cares about z has to check it separately. The
// tolerance absorbs rounding from the rotations.
void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// Counts enable/disable notices.
class Probe : public Node {
  public:
    using Node::Node;
    int enabled = 0, disabled = 0, updates = 0;
    std::function<void(const Probe&)> onDestroyed;
    // The callback runs while the counters still exist. Once this destructor has finished, a call
    // from the base destructor would no longer reach the overrides here, so a disable notice has
    // to be sent before destruction starts to be counted.
    ~Probe() override {
        if (onDestroyed) onDestroyed(*this);
    }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    void OnUpdate(float) override { ++updates; }
};

// The last two vectors are the expected results. The size is the anchor span in the parent plus
// sizeDelta, and the position is the pivot's point within that span plus anchoredPos. For the
// right edge at half height the span is 0 × 50, giving 40 × 50, and the pivot's point (100, -50)
// moves by (-5, 0) to (95, -50).
struct RectCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPos;
    Vec2 size, localPos;
};

TEST_F(NodeTest, RectangleFollowsAnchorsPivotAndSize) {
    // Parent: 200 × 100, pivot in the middle, so its rectangle spans (-100,-50)..(100,50).
    const RectCase cases[] = {
        {"centre anchors", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {50, 20}, {10, 5}, {50, 20}, {10, 5}},
        {"bottom-left anchor", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {10, 5}, {30, 30}, {-90, -45}},
        {"stretched, inset", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {0, 0}, {180, 90}, {0, 0}},
        {"top strip, pivot top-left", {0, 1}, {1, 1}, {0, 1}, {0, 300}, {0, -4}, {200, 300}, {-100, 46}},
        {"right edge, half height", {1, 0}, {1, .5f}, {1, 0}, {40, 0}, {-5, 0}, {40, 50}, {95, -50}},
    };
    Node* parent = Root().AddChild<Node>("Parent");
    parent->SetSizeDelta({200, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = parent->AddChild<Node>();
        n->SetAnchors(c.anchorMin, c.anchorMax);
        n->SetPivot(c.pivot);
        n->SetSizeDelta(c.sizeDelta);
        n->SetAnchoredPosition(c.anchoredPos);
        ExpectNear(n->RectSize(), c.size);
        ExpectNear(n->LocalPosition().XY(), c.localPos);
        const RectF r = n->LocalRect();
        // The local rectangle is measured from the node's own pivot, so its lower corner is minus
        // pivot times size: (-90, -45) for the stretched case.
        ExpectNear({r.x, r.y}, {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y});
        // setting the local position lands on the same anchored position
        n->SetLocalPosition({c.localPos.x + 7, c.localPos.y - 3, 0});
        ExpectNear(n->AnchoredPosition(), c.anchoredPos + Vec2{7, -3});
    }
}

TEST_F(NodeTest, WorldAndLocalThroughRotationAndScale) {
    Node* a = Root().AddChild<Node>("A");
    a->SetPosition({100, 200, 0});
    a->SetLocalRotationZ(90);
    a->SetLocalScale({2, 2, 1});
    Node* b = a->AddChild<Node>("B");
    b->SetLocalPosition({10, 0, 0});
    // x of A points up after a quarter turn, and A doubles lengths
    ExpectNear(b->Position().XY(), {100, 220});
    EXPECT_NEAR(b->RotationZ(), 90, 1e-4);
    EXPECT_EQ(b->LossyScale(), (Vec3{2, 2, 1}));

    b->SetLocalRotationZ(-30);
    b->SetLocalScale({0.5f, 3, 1});
    b->SetSizeDelta({20, 10});
    // An arbitrary point: it must survive the way into local space and back through a rotated
    // parent and an uneven scale.
    const Vec2 world{95, 231};
    const Vec2 local = b->InverseTransformPoint(world);
    ExpectNear(b->TransformPoint(local), world);
    EXPECT_NEAR(b->RotationZ(), 60, 1e-4);

    // The target is given in world space and has to be converted through the parent's turn and
    // doubling before it is stored.
    b->SetPosition({300, 40, 5});
    ExpectNear(b->Position().XY(), {300, 40});
    EXPECT_EQ(b->Position().z, 5);

    // the rectangle is tested in local space: a point just inside a corner, and just outside
    const RectF r = b->LocalRect();
    EXPECT_TRUE(b->ContainsWorldPoint(b->TransformPoint({r.x + 0.1f, r.y + 0.1f})));
    EXPECT_FALSE(b->ContainsWorldPoint(b->TransformPoint({r.x - 0.5f, r.y + 0.1f})));
}

TEST_F(NodeTest, ReparentingKeepsThePlaceOnScreenOrTheLocalValues) {
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays ? "world stays" : "local kept");
        Engine::Get().Reset();
        Node* a = Root().AddChild<Node>("A");
        a->SetPosition({100, 100, 0});
        a->SetLocalRotationZ(30);
        // All scales in this test are even in x and y. An uneven scale combined with a rotation
        // can produce a skew, which position, angle and scale can't express, so the place on
        // screen could not be kept exactly.
        a->SetLocalScale({2, 2, 1});
        Node* b = Root().AddChild<Node>("B");
        b->SetPosition({300, 50, 0});
        b->SetLocalRotationZ(-45);
        b->SetLocalScale({0.5f, 0.5f, 1});
        Node* c = a->AddChild<Node>("C");
        c->SetLocalPosition({20, 10, 0});
        c->SetLocalRotationZ(15);
        c->SetLocalScale({1.5f, 1.5f, 1});
        c->SetSizeDelta({40, 40});

        const Vec3 worldPos = c->Position();
        const float worldRot = c->RotationZ();
        const Vec3 lossy = c->LossyScale();
        const Vec3 localPos = c->LocalPosition();
        // A point away from the pivot catches errors in position, rotation and scale together.
        const Vec2 corner = c->TransformPoint({15, 15});

        c->SetParent(b, stays);
        ASSERT_EQ(c->Parent(), b);
        EXPECT_EQ(b->Child(b->ChildCount() - 1), c);
        EXPECT_EQ(a->ChildCount(), 0u);
        // To stay put, the local values must change: the world angle 30 + 15 = 45 under a parent
        // at -45 needs a local 90, and the world scale 2 × 1.5 = 3 under 0.5 needs 6.
        if (stays) {
            ExpectNear(c->Position().XY(), worldPos.XY());
            EXPECT_NEAR(c->RotationZ(), worldRot, 1e-3);
            EXPECT_NEAR(c->LossyScale().x, lossy.x, 1e-4);
            ExpectNear(c->TransformPoint({15, 15}), corner);
        } else {
            ExpectNear(c->LocalPosition().XY(), localPos.XY());
            EXPECT_NEAR(c->LocalRotationZ(), 15, 1e-4);
            EXPECT_EQ(c->LocalScale(), (Vec3{1.5f, 1.5f, 1}));
        }
    }
}

TEST_F(NodeTest, SiblingOrderIsDrawOrder) {
    Node* p = Root().AddChild<Node>("P");
    for (const char* n : {"a", "b", "c", "d"}) p->AddChild<Node>(n);
    auto order = [&] {
        std::string s;
        for (auto& c : p->Children()) s += c->Name();
        return s;
    };
    p->Find("a")->SetAsLastSibling();
    EXPECT_EQ(order(), "bcda");
    p->Find("d")->SetAsFirstSibling();
    EXPECT_EQ(order(), "dbca");
    p->Find("a")->SetSiblingIndex(1);
    EXPECT_EQ(order(), "dabc");
    // An index past the end is clamped to the last place.
    p->Find("d")->SetSiblingIndex(99);
    EXPECT_EQ(order(), "abcd");
    EXPECT_EQ(p->Find("c")->SiblingIndex(), 2);

    p->Find("b")->AddChild<Node>("x")->AddChild<Node>("y");
    EXPECT_EQ(Root().FindPath("P/b/x/y"), p->Find("b")->Find("x")->Find("y"));
    EXPECT_EQ(Root().FindPath("P/b/z"), nullptr);
    // This counts deeper descendants too: x is a grandchild of p.
    EXPECT_TRUE(p->Find("b")->Find("x")->IsChildOf(p));
    EXPECT_FALSE(p->IsChildOf(p->Find("b")));
}

TEST_F(NodeTest, ActiveFlagsSendEnableAndDisable) {
    Probe* parent = Root().AddChild<Probe>("Parent");
    Probe* child = parent->AddChild<Probe>("Child");
    Probe* hidden = parent->AddChild<Probe>("Hidden");
    hidden->SetActive(false);
    // Switching a node off sends its notice at once, without a frame.
    EXPECT_EQ(hidden->disabled, 1);

    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(parent->disabled, 1);
    EXPECT_EQ(child->disabled, 1);
    EXPECT_EQ(hidden->disabled, 1);  // was already off

    parent->SetActive(false);  // no change, no notice
    EXPECT_EQ(parent->disabled, 1);

    parent->SetActive(true);
    // The count is 1 after one round of off and on, so adding a node under an active parent sends
    // no enable notice.
    EXPECT_EQ(parent->enabled, 1);
    EXPECT_EQ(child->enabled, 1);
    // The node's own flag is still off, so waking the parent must not wake it.
    EXPECT_EQ(hidden->enabled, 0);
    EXPECT_FALSE(hidden->ActiveInHierarchy());

    // moving under an inactive node turns the subtree off
    Node* off = Root().AddChild<Node>("Off");
    off->SetActive(false);
    child->SetParent(off);
    EXPECT_EQ(child->disabled, 2);
    child->SetParent(parent);
    EXPECT_EQ(child->enabled, 2);

    // updates only run while active in the hierarchy
    child->SetUpdateEnabled(true);
    Engine::Get().RunFrame(0.02f);
    parent->SetActive(false);
    Engine::Get().RunFrame(0.02f);
    // Only the first of the two frames counts, since the parent was off in the second.
    EXPECT_EQ(child->updates, 1);
}

TEST_F(NodeTest, DestroyWaitsForTheEndOfTheFrameAndTakesTweensAlong) {
    Probe* a = Root().AddChild<Probe>("A");
    Probe* b = a->AddChild<Probe>("B");
    b->SetUpdateEnabled(true);
    Tween t = Tweens::Scale(b, 3.f, 1.f);
    int invoked = 0;
    // Neither the tween nor this delayed call is cancelled by hand; both must end with their node.
    Engine::Get().Invoke(b, "later", 0.5f, [&] { ++invoked; });

    b->Destroy();
    // Freeing the parent also frees the child, so the entry queued for the child must not lead to
    // a second deletion.
    a->Destroy();  // parent and child both queued
    EXPECT_EQ(Root().Find("A"), a);
    EXPECT_TRUE(b->IsDestroyRequested());
    Engine::Get().RunFrame(0.02f);
    EXPECT_EQ(Root().Find("A"), nullptr);
    EXPECT_FALSE(t.IsActive());
    // Forty frames make 0.8 s, well past the 0.5 s delay.
    for (int i = 0; i < 40; ++i) Engine::Get().RunFrame(0.02f);
    EXPECT_EQ(invoked, 0);

    // a node dropped by its owner while queued leaves nothing dangling behind
    Node* c = Root().AddChild<Probe>("C");
    c->Destroy();
    // Detach hands over ownership and the reset deletes the node at once, while its destroy
    // request is still queued. The next frame must not touch it.
    c->Detach().reset();
    Engine::Get().RunFrame(0.02f);
    EXPECT_EQ(Root().ChildCount(), 0u);
}

TEST_F(NodeTest, GroupsCombineUpTheTree) {
    Node* a = Root().AddChild<Node>("A");
    Node* b = a->AddChild<Node>("B");
    Node* c = b->AddChild<Node>("C");
    a->AddGroupFader().alpha = 0.5f;
    b->AddGroupFader().alpha = 0.5f;
    // The node has no group of its own and gets the product of those above it, 0.5 × 0.5.
    EXPECT_FLOAT_EQ(c->GroupAlpha(), 0.25f);
    a->Group()->interactable = false;
    EXPECT_FALSE(c->GroupInteractable());
    EXPECT_TRUE(c->GroupBlocksPointer());
    // The chain now stops at b, so a's fading and its interactable flag no longer reach c: alpha
    // is b's own 0.5.
    b->Group()->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(c->GroupAlpha(), 0.5f);
    EXPECT_TRUE(c->GroupInteractable());
}

}  // namespace

TEST_F(NodeTest, ADestroyedNodeHearsOnDisableOnceIfItWasActiveAndNothingIfItWasHidden) {
    struct Case {
        bool parentActive;
        int enabled, disabled;
    };
    for (const Case c : {Case{true, 0, 1}, Case{false, 0, 0}}) {
        Node* parent = Root().AddChild<Node>("Parent");
        parent->SetActive(c.parentActive);
        auto* probe = parent->AddChild<Probe>("Probe");
        // Only notices sent from here on count, not those from the set-up.
        probe->enabled = probe->disabled = 0;
        // With -1 a probe that is never destroyed fails the test. A start at 0 would pass
        // unnoticed in the hidden case, which expects two zeros.
        int enabled = -1, disabled = -1;
        probe->onDestroyed = [&](const Probe& p) {
            enabled = p.enabled;
            disabled = p.disabled;
        };
        probe->Destroy();
        // The probe is deleted in this frame, so its counts can only be read from the copies made
        // by the callback.
        Frame();
        EXPECT_EQ(enabled, c.enabled) << "parent active: " << c.parentActive;
        EXPECT_EQ(disabled, c.disabled) << "parent active: " << c.parentActive;
        parent->Destroy();
        Frame();
    }
}
