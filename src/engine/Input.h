#pragma once
// One pointer (mouse or first finger) and the back key.
//
// Backends queue raw events; the frame loop delivers them at the start of each frame. For each
// pointer down the topmost active raycast target under the point is found (honouring group
// faders: a subtree whose group does not block the pointer is passed through); each event goes
// to the nearest node from that target upwards that listens to it. Enter/exit go to the node
// that took the down as the pointer leaves or re-enters it. A move of more than dragThreshold
// pixels after a down starts a drag (beginDrag/drag/endDrag to the nearest drag listener).
#include <deque>

#include "engine/Math.h"

namespace engine {

class Node;

struct PointerEventData {
    Vec2 position;                // window pixels, y up
    Vec2 delta;                   // since the last event
    Vec2 pressPosition;           // where the down happened
    Node* pressTarget = nullptr;  // the hit node of the down
    Node* current = nullptr;      // the node the handler is called on
    bool dragging = false;
    bool used = false;
};

class Input {
  public:
    enum class RawKind { Down, Move, Up };

    // ---- backends ----
    static void QueuePointer(RawKind kind, Vec2 windowPixelsYUp);
    static void QueueBackKey();

    // ---- frame loop ----
    /// Delivers the queued pointer events through the node tree under `root`.
    static void Deliver(Node& root);
    /// Called at the start of each fixed step: exposes a pending back key for that one step.
    static void BeginFixedStep();

    // ---- readers ----
    /// True during the first fixed step after the back key went down.
    static bool BackKeyDown();
    static bool PointerHeld();
    static Vec2 PointerPosition();
    /// The topmost raycast target under a window point (honouring group faders), or nullptr.
    static Node* HitTest(Node& root, Vec2 windowPixels);
    /// Cancels the current press: the press target gets no click, drags end.
    static void CancelPress();

    static float dragThreshold;  // pixels
    /// A node is going away: it stops being the press or drag target. ~Node calls this.
    static void ForgetNode(Node* n);
    static void Reset();
};

}  // namespace engine
