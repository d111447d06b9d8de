/*
 * Turns queued raw pointer events into enter, down, drag, up, click and exit calls on nodes.
 * Deliver drains the queue in order through the down, move and up handlers, which share one State
 * that remembers the press between frames. The down fixes the hit node, and later events look for
 * a listener from that node upwards at the moment they are sent. Callbacks may remove nodes, and
 * ForgetNode then clears the stored pointers, so the handlers read the targets from the state
 * again after a send. The back key bypasses the queue and waits in a flag for the next fixed step.
 */
#include "engine/Input.h"

#include "engine/Node.h"

namespace engine {

float Input::dragThreshold = 10.f;

namespace {

using PointerEvent = Event<PointerEventData&> PointerListeners::*;

struct Raw {
    Input::RawKind kind;
    Vec2 pos;
};

struct State {
    std::deque<Raw> queue;
    // A flag, not a count: several back presses before a fixed step merge into one.
    bool backPending = false;
    bool backDown = false;
    bool held = false;
    Vec2 position{};
    Vec2 pressPosition{};
    Node* pressTarget = nullptr;  // hit node of the down
    Node* dragTarget = nullptr;   // nearest drag listener once a drag began
    bool over = false;            // pointer over the press target
    bool dragging = false;
    // Set by CancelPress; bars a click or a new drag until this press ends.
    bool cancelled = false;
};

State& S() {
    static State s;
    return s;
}

Node* NearestListener(Node* from, PointerEvent kind) {
    for (Node* n = from; n; n = n->Parent()) {
        const PointerListeners* l = n->PointerIfAny();
        if (l && !(l->*kind).Empty()) return n;
    }
    return nullptr;
}

Node* NearestDragListener(Node* from) {
    for (Node* n = from; n; n = n->Parent()) {
        const PointerListeners* l = n->PointerIfAny();
        // One of the three is enough, so a node that listens only to endDrag still becomes the
        // drag target.
        if (l && (!l->beginDrag.Empty() || !l->drag.Empty() || !l->endDrag.Empty())) return n;
    }
    return nullptr;
}

PointerEventData MakeData(Vec2 delta) {
    const State& s = S();
    PointerEventData d;
    d.position = s.position;
    d.delta = delta;
    d.pressPosition = s.pressPosition;
    d.pressTarget = s.pressTarget;
    d.dragging = s.dragging;
    return d;
}

void SendTo(Node* target, PointerEvent kind, Vec2 delta) {
    if (!target) return;
    PointerListeners* l = target->PointerIfAny();
    if (!l) return;
    // Built anew for each send, so what a handler writes into it reaches later handlers of the
    // same event but not the next event.
    PointerEventData d = MakeData(delta);
    d.current = target;
    (l->*kind).Invoke(d);
}

void SendUpward(Node* from, PointerEvent kind, Vec2 delta) {
    SendTo(NearestListener(from, kind), kind, delta);
}

/// The node whose area counts for enter/exit: the nearest one that listens to them.
Node* HoverNode(Node* pressTarget) {
    for (Node* n = pressTarget; n; n = n->Parent()) {
        const PointerListeners* l = n->PointerIfAny();
        if (l && (!l->enter.Empty() || !l->exit.Empty())) return n;
    }
    return pressTarget;
}

bool Over(Node& root, Vec2 p, Node* area) {
    if (!area) return false;
    // Tests the topmost node at the point, not the area's rectangle, so an unrelated node lying on
    // top counts as having left the area.
    Node* hit = Input::HitTest(root, p);
    return hit && hit->IsChildOf(area);
}

Node* Hit(Node& n, Vec2 p, bool parentBlocks) {
    if (!n.ActiveSelf()) return nullptr;
    bool blocks = parentBlocks;
    // A group that ignores its parents decides alone; otherwise a non-blocking group further up
    // wins, even if this one blocks.
    if (const GroupFader* g = n.Group())
        blocks = g->ignoreParentGroups ? g->blocksPointer : parentBlocks && g->blocksPointer;
    Node* result = nullptr;
    if (blocks && n.RaycastTarget() && n.ContainsWorldPoint(p)) result = &n;
    // Outside a clipping node its children cannot be hit, even where their rectangles reach past
    // it.
    if (n.ClipsChildren() && !n.ContainsWorldPoint(p)) return result;
    // A later hit replaces an earlier one, so children beat their parent and later siblings beat
    // earlier ones.
    for (auto& c : n.Children())
        if (Node* r = Hit(*c, p, blocks)) result = r;
    return result;
}

void EndDrag(Vec2 delta) {
    State& s = S();
    if (!s.dragging) return;
    Node* t = s.dragTarget;
    // Cleared before the send so that a handler calling CancelPress does not trigger a second
    // endDrag. The dragging flag stays set until afterwards, so the event data still reports a
    // drag.
    s.dragTarget = nullptr;
    SendTo(t, &PointerListeners::endDrag, delta);
    s.dragging = false;
}

void HandleDown(Node& root, Vec2 p) {
    State& s = S();
    s.held = true;
    s.position = p;
    s.pressPosition = p;
    s.dragging = false;
    s.dragTarget = nullptr;
    s.cancelled = false;
    s.pressTarget = Input::HitTest(root, p);
    s.over = s.pressTarget != nullptr;
    if (!s.pressTarget) return;
    SendUpward(s.pressTarget, &PointerListeners::enter, {});
    // Checked again because the enter handler may have removed the node.
    if (s.pressTarget) SendUpward(s.pressTarget, &PointerListeners::down, {});
}

void HandleMove(Node& root, Vec2 p) {
    State& s = S();
    const Vec2 delta = p - s.position;
    // Updated even when nothing is held, so PointerPosition follows a hovering mouse and the next
    // delta starts from here.
    s.position = p;
    if (!s.held) return;
    // Distance is measured from the press point, and must exceed the threshold: at 10, a move of
    // exactly 10 pixels is still no drag. Without a drag listener the flag stays off and a click
    // remains possible.
    if (!s.dragging && !s.cancelled && s.pressTarget &&
        (p - s.pressPosition).Length() > Input::dragThreshold) {
        if (Node* t = NearestDragListener(s.pressTarget)) {
            s.dragging = true;
            s.dragTarget = t;
            SendTo(t, &PointerListeners::beginDrag, delta);
        }
    }
    // The move that starts a drag sends beginDrag and then drag, both with the same delta.
    if (s.dragging && s.dragTarget) SendTo(s.dragTarget, &PointerListeners::drag, delta);
    if (s.pressTarget) {
        const bool now = Over(root, p, HoverNode(s.pressTarget));
        if (now != s.over) {
            s.over = now;
            SendUpward(s.pressTarget, now ? &PointerListeners::enter : &PointerListeners::exit, delta);
        }
    }
}

void HandleUp(Node& root, Vec2 p) {
    State& s = S();
    const Vec2 delta = p - s.position;
    s.position = p;
    if (!s.held) return;
    // Saved first because EndDrag clears the flag, and a press that became a drag must not click.
    const bool wasDragging = s.dragging;
    if (s.pressTarget) SendUpward(s.pressTarget, &PointerListeners::up, delta);
    EndDrag(delta);
    if (s.pressTarget && !wasDragging && !s.cancelled) {
        // released over the node that would take the click from the press
        Node* clicker = NearestListener(s.pressTarget, &PointerListeners::click);
        // Compares with the click listener, not the exact node hit, so pressing one child of a
        // button and releasing on another still clicks.
        if (clicker && Over(root, p, clicker)) SendTo(clicker, &PointerListeners::click, delta);
    }
    // Balances the enter sent earlier; if the pointer had already left, exit has been sent.
    if (s.pressTarget && s.over) SendUpward(s.pressTarget, &PointerListeners::exit, delta);
    s.held = false;
    s.pressTarget = nullptr;
    s.over = false;
    s.cancelled = false;
}

}  // namespace

void Input::QueuePointer(RawKind kind, Vec2 windowPixelsYUp) {
    S().queue.push_back({kind, windowPixelsYUp});
}

void Input::QueueBackKey() {
    S().backPending = true;
}

void Input::Deliver(Node& root) {
    State& s = S();
    s.backDown = false;  // exposed only in the frame of its fixed step
    while (!s.queue.empty()) {
        const Raw r = s.queue.front();
        // Removed before handling, so events queued by a callback are delivered in this same loop.
        s.queue.pop_front();
        switch (r.kind) {
            case RawKind::Down:
                // A second down without an up first finishes the old press at its last position,
                // so its listeners still get their up.
                if (s.held) HandleUp(root, s.position);
                HandleDown(root, r.pos);
                break;
            case RawKind::Move:
                HandleMove(root, r.pos);
                break;
            case RawKind::Up:
                HandleUp(root, r.pos);
                break;
        }
    }
}

void Input::BeginFixedStep() {
    State& s = S();
    // Moves the pending press into view for one step. A frame without a fixed step leaves it
    // pending, and the second step of a frame already reads false.
    s.backDown = s.backPending;
    s.backPending = false;
}

bool Input::BackKeyDown() {
    return S().backDown;
}
bool Input::PointerHeld() {
    return S().held;
}
Vec2 Input::PointerPosition() {
    return S().position;
}

Node* Input::HitTest(Node& root, Vec2 windowPixels) {
    return Hit(root, windowPixels, true);
}

void Input::CancelPress() {
    State& s = S();
    if (!s.held) return;
    // The press stays held, so its up and exit are still sent when the pointer is released.
    s.cancelled = true;
    EndDrag({});
}

void Input::ForgetNode(Node* n) {
    State& s = S();
    if (s.pressTarget == n) {
        s.pressTarget = nullptr;
        s.over = false;
    }
    if (s.dragTarget == n) s.dragTarget = nullptr;  // the drag goes on without a receiver: no click
}

void Input::Reset() {
    // Also drops events still in the queue and a pending back key.
    S() = State{};
    dragThreshold = 10.f;
}

}  // namespace engine
