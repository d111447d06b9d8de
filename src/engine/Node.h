#pragma once
// View nodes: the tree everything on screen hangs in.
//
// A node owns its children; their order is the draw order (the last child is drawn on top).
// Each node has a local transform (position, scale, z rotation in degrees) and a rectangle:
// anchors (min/max, fractions of the parent's rectangle), a pivot (fraction of its own
// rectangle), a size delta and an anchored position. The rectangle's size is
// parent size × (anchorMax − anchorMin) + sizeDelta; the local position is the anchored position
// plus the anchor reference point, so a node whose anchors sit at its parent's pivot (the
// default: everything 0.5) has localPosition == anchoredPosition.
//
// World space is window pixels with the origin at the bottom-left and y up.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

class DrawList;
struct PointerEventData;

/// Alpha, interactable and blocks-pointer for a node and its whole subtree.
class GroupFader {
  public:
    explicit GroupFader(class Node* owner) : owner_(owner) {}
    float alpha = 1;
    bool interactable = true;
    bool blocksPointer = true;
    /// When set, groups above this one do not affect it.
    bool ignoreParentGroups = false;
    Node* Owner() const { return owner_; }

  private:
    Node* owner_;
};

/// Pointer events a node can listen to. The dispatcher gives each event to the nearest node,
/// from the hit node upwards, that has a handler for that kind of event.
struct PointerListeners {
    Event<PointerEventData&> down, up, click, enter, exit, beginDrag, drag, endDrag;
};

class Node : public RoutineHost {
  public:
    explicit Node(std::string name = "Node");
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // ---- tree ----
    Node* Parent() const { return parent_; }
    /// Makes a child of type T (constructed with args) as the last child and returns it.
    template <class T, class... A>
    T* AddChild(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        Adopt(std::move(p));
        return raw;
    }
    /// Appends a node as the last child. The local values are kept (not the world place).
    Node* Adopt(std::unique_ptr<Node> child);
    /// Takes this node out of its parent and hands over ownership.
    std::unique_ptr<Node> Detach();
    /// Moves this node under newParent (as last child; nullptr = the engine root). With
    /// worldPositionStays the node keeps its place, turn and size on screen; else its local
    /// values are kept. A loose node (no parent) belongs to whoever holds it: Adopt it instead.
    void SetParent(Node* newParent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    /// Direct child by name, or nullptr.
    Node* Find(std::string_view name) const;
    /// Descendant by a path of names separated by '/', or nullptr.
    Node* FindPath(std::string_view path) const;
    /// Direct child by name that is a T, or nullptr.
    template <class T>
    T* GetChildOrNull(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    /// First node of type T in this subtree (this node included), depth first, or nullptr.
    template <class T>
    T* FindInChildren() {
        if (auto* t = dynamic_cast<T*>(this)) return t;
        for (auto& c : children_)
            if (auto* t = c->FindInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void FindAllInChildren(std::vector<T*>& out) {
        if (auto* t = dynamic_cast<T*>(this)) out.push_back(t);
        for (auto& c : children_) c->FindAllInChildren<T>(out);
    }
    bool IsChildOf(const Node* ancestor) const;  // true for the node itself too
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();   // drawn above its siblings
    void SetAsFirstSibling();  // drawn below its siblings
    /// Removes this node (and its subtree) at the end of the current frame. The tweens aimed at
    /// it, its routines, its scheduled calls and its pointer press go with it.
    void Destroy();
    /// Ends the routines of every node in this subtree (RoutineHost::EndRoutines) while the whole
    /// subtree still stands, so their cleanup finds every object whole. The removal at the end of
    /// the frame and Engine::Reset run it before they tear a subtree down; a node deleted by its
    /// holder runs it too, once its own members are gone but before its children go.
    void EndSubtreeRoutines();
    bool IsDestroyRequested() const { return destroyRequested_; }

    // ---- active ----
    void SetActive(bool active);
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;

    // ---- transform ----
    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }
    float LocalRotationZ() const { return rotZ_; }
    void SetLocalRotationZ(float deg) { rotZ_ = deg; }
    /// World position (window pixels); z is carried through unchanged.
    Vec3 Position() const;
    void SetPosition(Vec3 world);
    float RotationZ() const;
    void SetRotationZ(float worldDeg);
    /// Product of the scales up to the root.
    Vec3 LossyScale() const;
    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }

    // ---- rectangle ----
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchors(Vec2 min, Vec2 max);  // keeps the anchored position
    void SetAnchor(Vec2 a) { SetAnchors(a, a); }
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; }
    Vec2 AnchoredPosition() const { return anchoredPos_; }
    void SetAnchoredPosition(Vec2 p) { anchoredPos_ = p; }
    /// The rectangle's size in its own local units.
    Vec2 RectSize() const;
    /// The rectangle in local space (its pivot at the origin).
    RectF LocalRect() const;
    /// Anchors 0..1, no size delta, no offset: fills the parent.
    void StretchToParent();
    /// Whether a world point lies inside this node's rectangle.
    bool ContainsWorldPoint(Vec2 world) const;

    // ---- look and input ----
    GroupFader* Group() const { return group_.get(); }
    GroupFader& AddGroupFader();
    /// Listeners made on first use.
    PointerListeners& Pointer();
    PointerListeners* PointerIfAny() const { return pointer_.get(); }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    /// Children are clipped to this node's rectangle (scroll views).
    bool ClipsChildren() const { return clipChildren_; }
    void SetClipsChildren(bool on) { clipChildren_ = on; }
    /// Group alpha of this node times all groups above it (honouring ignoreParentGroups).
    float GroupAlpha() const;
    /// False when any group at or above this node is not interactable.
    bool GroupInteractable() const;
    /// False when any group at or above this node does not block the pointer.
    bool GroupBlocksPointer() const;

    // ---- frame hooks ----
    /// OnUpdate(dt) runs every frame while the node is active in the hierarchy.
    void SetUpdateEnabled(bool on);
    /// OnFixedUpdate() runs every fixed step (0.02 s) while the node is active in the hierarchy.
    void SetFixedUpdateEnabled(bool on);
    virtual void OnUpdate(float /*dt*/) {}
    virtual void OnFixedUpdate() {}
    /// Called when ActiveInHierarchy turns true / false.
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    /// Visual nodes add their draw commands; `alpha` is the inherited group alpha.
    virtual void Draw(DrawList& /*list*/, const Affine2D& /*world*/, float /*alpha*/) const {}

  private:
    void NotifyActiveChanged(bool wasActive);
    // Tree edits without enable/disable notices (the callers send them).
    void AttachChild(std::unique_ptr<Node> child);
    std::unique_ptr<Node> ReleaseFromParent();
    Vec2 AnchorReference() const;

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    bool active_ = true;
    bool destroyRequested_ = false;
    bool raycastTarget_ = false;
    bool clipChildren_ = false;
    bool updateEnabled_ = false;
    bool fixedUpdateEnabled_ = false;
    Vec2 anchoredPos_{};
    float posZ_ = 0;
    Vec3 scale_{1, 1, 1};
    float rotZ_ = 0;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f}, sizeDelta_{};
    std::unique_ptr<GroupFader> group_;
    std::unique_ptr<PointerListeners> pointer_;
};

}  // namespace engine
