/*
 * Keeps the node tree and works out each node's place, size, activity and group settings by
 * walking the parent links. World values are not cached: setters store local values and queries
 * climb towards the root again, so a change to a parent shows at once in its descendants. Adopt,
 * Detach and SetParent edit the tree through silent helpers; they read ActiveInHierarchy before
 * the edit and hand it to NotifyActiveChanged afterwards, which runs the hooks if the answer
 * differs. Destroy only queues a node with the engine, while the destructor does the teardown.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Tween.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // At the top of a teardown the routines of the whole subtree stop before any child goes
    // (below the top they have been stopped already).
    if (!parent_) EndSubtreeRoutines();
    // Children go first, while this node is still whole.
    while (!children_.empty()) {
        // The child leaves the list before it is deleted, so code running during its teardown
        // doesn't meet it among children_. Its parent_ stays set, which makes its own destructor
        // skip EndSubtreeRoutines.
        auto last = std::move(children_.back());
        children_.pop_back();
        last.reset();
    }
    Engine::Get().Forget(this);
    Input::ForgetNode(this);
    Tweens::KillAll(this, false);
}

// ---- tree ----

void Node::AttachChild(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
}

std::unique_ptr<Node> Node::ReleaseFromParent() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership moves out first; erasing a slot that still owned this node would delete it in the
    // middle of its own method.
    std::unique_ptr<Node> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    return self;
}

Node* Node::Adopt(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    const bool was = raw->ActiveInHierarchy();
    AttachChild(std::move(child));
    raw->NotifyActiveChanged(was);
    return raw;
}

std::unique_ptr<Node> Node::Detach() {
    // Without a parent only the node's own flag counts, so detaching an active node from an
    // inactive parent runs OnEnable.
    const bool was = ActiveInHierarchy();
    auto self = ReleaseFromParent();
    if (self) NotifyActiveChanged(was);
    return self;
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (!newParent) newParent = &Engine::Get().Root();
    // Moving a node under itself or a descendant would close a loop, and the walks up parent_
    // would not end.
    if (newParent == this || newParent->IsChildOf(this)) return;
    if (!parent_) return;  // whoever holds a loose node owns it; Adopt it instead
    const Vec3 worldPos = Position();
    const float worldRot = RotationZ();
    const Vec3 lossy = LossyScale();
    const bool was = ActiveInHierarchy();
    // No hooks run here. The transform is corrected first and a single notice follows, so a node
    // that merely moves between active parents gets no disable and enable pair.
    newParent->AttachChild(ReleaseFromParent());
    if (worldPositionStays) {
        const Vec3 ps = newParent->LossyScale();
        // The new local scale is the old world scale over the parent's: 2 under a parent at 4
        // becomes 0.5. A parent scale of 0 cannot be divided out, so the world value is kept as it
        // is.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        scale_ = {div(lossy.x, ps.x), div(lossy.y, ps.y), div(lossy.z, ps.z)};
        SetRotationZ(worldRot);
        SetPosition(worldPos);
    }
    NotifyActiveChanged(was);
}

Node* Node::Find(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Takes one name per turn: "Panel/Title" looks up Panel among the children, then Title among
// Panel's. Empty parts are skipped, so "a//b" equals "a/b", a leading slash still starts at this
// node, and an empty path returns the node itself.
Node* Node::FindPath(std::string_view path) const {
    const Node* cur = this;
    while (cur && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) cur = cur->Find(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// A node without a parent gives 0, the same answer as a first child.
int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const int last = static_cast<int>(sib.size()) - 1;
    index = std::clamp(index, 0, last);
    const int cur = SiblingIndex();
    if (cur == index) return;
    // The index counts places in the finished list: in A B C D, moving A to 2 erases it, leaving B
    // C D, and inserts it before D, giving B C A D.
    std::unique_ptr<Node> self = std::move(sib[static_cast<size_t>(cur)]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

void Node::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Node::Destroy() {
    if (destroyRequested_) return;
    // The flag is not cleared again, so the node is queued once however often Destroy is called.
    destroyRequested_ = true;
    Engine::Get().DeferDestroy(this);
}

void Node::EndSubtreeRoutines() {
    EndRoutines();
    // by index: a routine's cleanup may change the tree
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->EndSubtreeRoutines();
}

// ---- active ----

void Node::SetActive(bool active) {
    if (active_ == active) return;
    // Under an inactive parent the answer is false before and after, so only the flag changes and
    // no hook runs until the parent is switched on.
    const bool was = ActiveInHierarchy();
    active_ = active;
    NotifyActiveChanged(was);
}

bool Node::ActiveInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

namespace {
void Broadcast(Node& n, bool enable) {
    // A node switched off by itself was inactive before and stays so, and with it everything
    // below; the whole branch is skipped.
    if (!n.ActiveSelf()) return;
    if (enable)
        n.OnEnable();
    else
        n.OnDisable();
    // a handler may change the children; walk a snapshot of those still present
    std::vector<Node*> kids;
    for (auto& c : n.Children()) kids.push_back(c.get());
    for (Node* k : kids)
        if (k->Parent() == &n) Broadcast(*k, enable);
}
}  // namespace

// Runs the hook on this node first, then on its descendants, parents before children. The caller
// must have read wasActive before its change.
void Node::NotifyActiveChanged(bool wasActive) {
    const bool now = ActiveInHierarchy();
    if (now == wasActive) return;
    if (now) {
        OnEnable();
    } else {
        OnDisable();
    }
    std::vector<Node*> kids;
    for (auto& c : children_) kids.push_back(c.get());
    for (Node* k : kids)
        if (k->parent_ == this) Broadcast(*k, now);
}

// ---- transform ----

Vec2 Node::AnchorReference() const {
    if (!parent_) return {};
    const RectF pr = parent_->LocalRect();
    // With stretched anchors the pivot picks the point between them. For a 200 by 100 parent with
    // a centred pivot, anchors at 0 give (-100, -50), and anchors 0 to 1 with pivot 0.5 give (0,
    // 0).
    const Vec2 a{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    return {pr.x + a.x * pr.width, pr.y + a.y * pr.height};
}

Vec3 Node::LocalPosition() const {
    return Vec3(anchoredPos_ + AnchorReference(), posZ_);
}

void Node::SetLocalPosition(Vec3 p) {
    // Inverse of LocalPosition; the anchor point is taken off so that reading the position back
    // gives p.
    anchoredPos_ = p.XY() - AnchorReference();
    posZ_ = p.z;
}

Vec3 Node::Position() const {
    const Affine2D m = LocalToWorld();
    return {m.tx, m.ty, posZ_};
}

void Node::SetPosition(Vec3 world) {
    const Vec2 local = parent_ ? parent_->InverseTransformPoint(world.XY()) : world.XY();
    SetLocalPosition(Vec3(local, world.z));
}

float Node::RotationZ() const {
    float r = 0;
    // Degrees are summed without wrapping, so 200 under 200 reads 400.
    for (const Node* n = this; n; n = n->parent_) r += n->rotZ_;
    return r;
}

void Node::SetRotationZ(float worldDeg) {
    rotZ_ = worldDeg - (parent_ ? parent_->RotationZ() : 0.f);
}

Vec3 Node::LossyScale() const {
    Vec3 s = scale_;
    for (const Node* n = parent_; n; n = n->parent_) {
        s.x *= n->scale_.x;
        s.y *= n->scale_.y;
        s.z *= n->scale_.z;
    }
    return s;
}

Affine2D Node::LocalMatrix() const {
    return Affine2D::TRS(LocalPosition().XY(), rotZ_, {scale_.x, scale_.y});
}

Affine2D Node::LocalToWorld() const {
    Affine2D m = LocalMatrix();
    // Each parent's matrix goes on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* n = parent_; n; n = n->parent_) m = n->LocalMatrix() * m;
    return m;
}

// ---- rectangle ----

void Node::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
}

Vec2 Node::RectSize() const {
    if (!parent_) return sizeDelta_;
    const Vec2 ps = parent_->RectSize();
    // Anchors at 0.25 and 0.75 in an 800 wide parent with a size delta of 20 give 800 × 0.5 + 20 =
    // 420. Equal anchors leave just the size delta.
    return {ps.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            ps.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

RectF Node::LocalRect() const {
    const Vec2 s = RectSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void Node::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {};
    anchoredPos_ = {};
}

bool Node::ContainsWorldPoint(Vec2 world) const {
    const Affine2D m = LocalToWorld();
    // A scale of 0 on the way up flattens the rectangle and leaves the matrix without an inverse,
    // so no point counts as inside.
    if (m.Determinant() == 0) return false;
    return LocalRect().Contains(m.Inverse().Apply(world));
}

// ---- look and input ----

GroupFader& Node::AddGroupFader() {
    if (!group_) group_ = std::make_unique<GroupFader>(this);
    return *group_;
}

PointerListeners& Node::Pointer() {
    if (!pointer_) pointer_ = std::make_unique<PointerListeners>();
    return *pointer_;
}

float Node::GroupAlpha() const {
    float a = 1;
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->group_) continue;
        // The group's own alpha counts before the flag is looked at: 0.5 with ignoreParentGroups
        // under a group of 0.2 gives 0.5, not 0.1.
        a *= n->group_->alpha;
        if (n->group_->ignoreParentGroups) break;
    }
    return a;
}

bool Node::GroupInteractable() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->group_) continue;
        if (!n->group_->interactable) return false;
        if (n->group_->ignoreParentGroups) break;
    }
    return true;
}

bool Node::GroupBlocksPointer() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->group_) continue;
        if (!n->group_->blocksPointer) return false;
        if (n->group_->ignoreParentGroups) break;
    }
    return true;
}

// ---- frame hooks ----

void Node::SetUpdateEnabled(bool on) {
    // Registers and unregisters on a real change only, so repeated calls don't add the node twice.
    if (updateEnabled_ == on) return;
    updateEnabled_ = on;
    if (on)
        Engine::Get().RegisterUpdate(this);
    else
        Engine::Get().UnregisterUpdate(this);
}

void Node::SetFixedUpdateEnabled(bool on) {
    if (fixedUpdateEnabled_ == on) return;
    fixedUpdateEnabled_ = on;
    if (on)
        Engine::Get().RegisterFixedUpdate(this);
    else
        Engine::Get().UnregisterFixedUpdate(this);
}

}  // namespace engine
