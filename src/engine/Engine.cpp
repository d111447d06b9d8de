/*
 * Drives the node tree through each frame: input, fixed steps, updates, tweens, routines,
 * scheduled calls, deferred calls, removals and finally the draw list. The update lists and the
 * destroy queue hold plain pointers, so a dying node has to be taken out through Forget. Update
 * slots are blanked first and compacted after a pass, which lets callbacks register and unregister
 * nodes during the loop. Reset tears this state down and starts again with an empty root.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace engine {

namespace {
constexpr double kFixedStep = 0.02;
constexpr int kMaxFixedSteps = 5;
constexpr float kMaxFrame = 0.1f;
constexpr double kTimeEpsilon = 1e-6;

void Compact(std::vector<Node*>& v) {
    std::erase(v, nullptr);
}

// Blanks the slot instead of erasing it, so the index of a running update loop stays valid.
void NullOut(std::vector<Node*>& v, Node* n) {
    for (auto& p : v)
        if (p == n) p = nullptr;
}
}  // namespace

Engine& Engine::Get() {
    // Never destroyed: nodes that die during static destruction still find their engine.
    static Engine* engine = new Engine();
    return *engine;
}

Engine::Engine() {
    ResetRoot();
}

void Engine::ResetRoot() {
    root_ = std::make_unique<Node>("Root");
    root_->SetAnchor({0, 0});
    root_->SetPivot({0, 0});
    root_->SetSizeDelta({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
}

long long Engine::FrameNumber() const {
    return Time::FrameCount();
}

void Engine::RunFrame(float dt) {
    // Written as a negation so that NaN becomes 0 as well as negative values.
    if (!(dt > 0)) dt = 0;
    if (dt > kMaxFrame) dt = kMaxFrame;
    Time::BeginFrame(dt);
    root_->SetSizeDelta({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});

    Input::Deliver(*root_);

    fixedAcc_ += Time::DeltaTime();
    int steps = 0;
    // The epsilon lets a step run when rounding leaves the accumulator just short of 0.02.
    // Starting from empty, 0.05 seconds run two steps and carry about 0.01 into the next frame.
    while (fixedAcc_ + kTimeEpsilon >= kFixedStep && steps < kMaxFixedSteps) {
        fixedAcc_ -= kFixedStep;
        ++steps;
        RunFixedStep();
    }
    // A step taken thanks to the epsilon can leave a tiny negative rest.
    if (fixedAcc_ < 0) fixedAcc_ = 0;
    // After the step cap, whole steps still owed are dropped so that no backlog builds up: 0.15
    // runs five steps, leaves 0.05 and keeps about 0.01.
    if (fixedAcc_ >= kFixedStep) fixedAcc_ = std::fmod(fixedAcc_, kFixedStep);

    RunUpdates(Time::DeltaTime());
    Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    Scheduler::Get().ResumeAll();
    RunScheduled();
    RunDeferred();

    if (drawEnabled_) BuildDrawList(drawList_);
}

void Engine::RunFixedStep() {
    Input::BeginFixedStep();
    // The count is fixed up front, so a node registered during the loop waits for the next pass.
    // Indexing stays valid when such a registration makes the vector grow.
    const size_t n = fixedUpdates_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* node = fixedUpdates_[i];
        if (node && !node->IsDestroyRequested() && node->ActiveInHierarchy()) node->OnFixedUpdate();
    }
    Compact(fixedUpdates_);
}

void Engine::RunUpdates(float dt) {
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Node* node = updates_[i];
        if (node && !node->IsDestroyRequested() && node->ActiveInHierarchy()) node->OnUpdate(dt);
    }
    // Removing the blanked slots has to wait until the loop is over, or the nodes behind them
    // would shift and be skipped.
    Compact(updates_);
}

void Engine::RunScheduled() {
    const double now = Time::ElapsedTime();
    // Due calls are collected by id because running one may add or cancel entries in scheduled_.
    // Sorting the pairs orders them by time and then by id, so equal times run in the order they
    // were requested. A call scheduled from inside another waits for the next frame, even with no
    // delay.
    std::vector<std::pair<double, long long>> due;
    for (const auto& s : scheduled_)
        if (s.at <= now + kTimeEpsilon) due.emplace_back(s.at, s.id);
    std::sort(due.begin(), due.end());
    for (const auto& [at, id] : due) {
        // an earlier call may have cancelled this one
        auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                               [id](const Scheduled& s) { return s.id == id; });
        if (it == scheduled_.end()) continue;
        // Moved out and erased before it runs, so the function can schedule its own name again or
        // cancel its owner's calls without destroying itself midway.
        auto fn = std::move(it->fn);
        scheduled_.erase(it);
        if (fn) fn();
    }
}

void Engine::RunDeferred() {
    // Each round runs what the previous one queued, so nested deferred calls finish in the same
    // frame. The limit keeps calls that queue themselves again from hanging the frame; what
    // remains waits for the next one.
    for (int round = 0; round < 100 && !deferred_.empty(); ++round) {
        auto calls = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : calls)
            if (fn) fn();
    }
    while (!destroyQueue_.empty()) {
        // The front is read afresh each time, as handlers run below may add or remove queue
        // entries.
        Node* n = destroyQueue_.front();
        if (n == root_.get() || !n->Parent()) {
            // a loose node belongs to whoever holds it; only nodes in a tree can be removed here
            destroyQueue_.erase(destroyQueue_.begin());
            continue;
        }
        // switched off first: an active node hears OnDisable once, one under an inactive
        // parent hears nothing (taking it out of the tree alone would wake it up); then its
        // routines stop while the whole subtree still stands
        n->SetActive(false);
        n->EndSubtreeRoutines();
        // a handler or a cleanup may have removed it meanwhile (that takes it off the queue)
        if (destroyQueue_.empty() || destroyQueue_.front() != n) continue;
        destroyQueue_.erase(destroyQueue_.begin());
        // The parent is checked again because a handler may have detached the node while it was
        // still queued.
        if (n->Parent()) n->Detach().reset();
    }
}

void Engine::BuildDrawList(DrawList& out) {
    out.Clear();
    CollectDraw(*root_, Affine2D{}, 1.f, out);
}

void Engine::CollectDraw(Node& n, const Affine2D& parentWorld, float parentAlpha, DrawList& out) {
    // Leaving here skips the whole branch. The same goes for zero alpha below, even for a child
    // whose group ignores its parents.
    if (!n.ActiveSelf()) return;
    const Affine2D world = parentWorld * n.LocalMatrix();
    float alpha = parentAlpha;
    // A group at 0.5 under a parent at 0.5 draws at 0.25, or at 0.5 when it ignores parent groups.
    if (const GroupFader* g = n.Group()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (alpha <= 0) return;
    n.Draw(out, world, alpha);
    if (n.ChildCount() == 0) return;
    const bool clip = n.ClipsChildren();
    if (clip) {
        const RectF r = n.LocalRect();
        const Vec2 corners[4] = {world.Apply({r.x, r.y}), world.Apply({r.x + r.width, r.y}),
                                 world.Apply({r.x + r.width, r.y + r.height}),
                                 world.Apply({r.x, r.y + r.height})};
        // The clip rectangle is axis-aligned, so a rotated node clips to the bounding box of its
        // corners, which is larger than the node.
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const Vec2& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        out.PushClip({minX, minY, maxX - minX, maxY - minY});
    }
    // Children draw after their parent and in list order, so later siblings end up on top.
    for (auto& c : n.Children()) CollectDraw(*c, world, alpha, out);
    if (clip) out.PopClip();
}

// ---- scheduled calls ----

void Engine::Invoke(const void* owner, std::string name, float delay, std::function<void()> fn) {
    // A negative delay counts as zero. The rising id identifies the call and breaks ties between
    // equal times.
    scheduled_.push_back({owner, std::move(name), Time::ElapsedTime() + std::max(0.f, delay), std::move(fn),
                          ++nextScheduledId_});
}

void Engine::CancelInvoke(const void* owner, std::string_view name) {
    std::erase_if(scheduled_, [&](const Scheduled& s) { return s.owner == owner && s.name == name; });
}

void Engine::CancelInvoke(const void* owner) {
    std::erase_if(scheduled_, [&](const Scheduled& s) { return s.owner == owner; });
}

bool Engine::IsInvoking(const void* owner, std::string_view name) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(),
                       [&](const Scheduled& s) { return s.owner == owner && s.name == name; });
}

// ---- participants ----

void Engine::RegisterUpdate(Node* n) {
    if (std::find(updates_.begin(), updates_.end(), n) == updates_.end()) updates_.push_back(n);
}

void Engine::UnregisterUpdate(Node* n) {
    NullOut(updates_, n);
}

void Engine::RegisterFixedUpdate(Node* n) {
    if (std::find(fixedUpdates_.begin(), fixedUpdates_.end(), n) == fixedUpdates_.end())
        fixedUpdates_.push_back(n);
}

void Engine::UnregisterFixedUpdate(Node* n) {
    NullOut(fixedUpdates_, n);
}

void Engine::DeferDestroy(Node* n) {
    // A node is queued once however often its removal is requested.
    if (std::find(destroyQueue_.begin(), destroyQueue_.end(), n) == destroyQueue_.end())
        destroyQueue_.push_back(n);
}

void Engine::DeferCall(std::function<void()> fn) {
    deferred_.push_back(std::move(fn));
}

// Drops the plain pointers to the node and the scheduled calls it owns. Deferred calls carry no
// owner, so they stay queued.
void Engine::Forget(Node* n) {
    NullOut(updates_, n);
    NullOut(fixedUpdates_, n);
    std::erase(destroyQueue_, n);
    CancelInvoke(n);
}

// ---- application notices ----

void Engine::NotifyPause(bool paused) {
    // Repeated notices of the same state are swallowed, so listeners hear changes only.
    if (paused_ == paused) return;
    paused_ = paused;
    onApplicationPause(paused);
}

void Engine::NotifyQuit() {
    quitRequested_ = true;
    // The event is raised once until Reset, however many times quitting is requested.
    if (quitNotified_) return;
    quitNotified_ = true;
    onApplicationQuit();
}

void Engine::Quit() {
    NotifyQuit();
}

void Engine::Reset() {
    scheduled_.clear();
    deferred_.clear();
    destroyQueue_.clear();
    // every routine stops while the tree its cleanup may reach still stands
    Scheduler::Get().Reset();
    {
        // the old tree goes while the lists it unregisters from still exist
        auto old = std::move(root_);
        // root_ is already empty while the old nodes die, so their destructors must not rely on
        // it.
        old.reset();
    }
    // Cleanup during the teardown may have queued new work or left blanked slots, so the lists are
    // emptied again.
    updates_.clear();
    fixedUpdates_.clear();
    scheduled_.clear();
    deferred_.clear();
    destroyQueue_.clear();
    Scheduler::Get().Reset();
    Tweens::Reset();
    Input::Reset();
    Time::Reset();
    ResetRoot();
    fixedAcc_ = 0;
    drawList_.Clear();
    drawEnabled_ = true;
    quitRequested_ = false;
    quitNotified_ = false;
    paused_ = false;
    onApplicationPause.Clear();
    onApplicationQuit.Clear();
}

}  // namespace engine
