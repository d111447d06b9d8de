#include "engine/Routine.h"

#include <utility>

#include "engine/Time.h"

namespace engine {
namespace detail {

// The lists a host keeps: the top-level routines it started, the frames of its own routines.
struct HostLists {
    static void Link(RoutineState* s, RoutineHost* h) {
        s->host = h;
        s->hostPrev = h->hostedTail_;
        s->hostNext = nullptr;
        (h->hostedTail_ ? h->hostedTail_->hostNext : h->hostedHead_) = s;
        h->hostedTail_ = s;
    }
    static void Unlink(RoutineState* s) {
        RoutineHost* h = s->host;
        if (!h) return;
        (s->hostPrev ? s->hostPrev->hostNext : h->hostedHead_) = s->hostNext;
        (s->hostNext ? s->hostNext->hostPrev : h->hostedTail_) = s->hostPrev;
        s->host = nullptr;
        s->hostPrev = s->hostNext = nullptr;
    }
    // The first routine started by h that runs and is not already due to stop.
    static RoutineState* FirstToStop(const RoutineHost& h) {
        for (RoutineState* s = h.hostedHead_; s; s = s->hostNext)
            if (s->running && !s->stopRequested) return s;
        return nullptr;
    }
    // Forgets whatever is still listed (routines whose stop waits for their step to return).
    static void Clear(RoutineHost& h) {
        while (h.hostedHead_) Unlink(h.hostedHead_);
    }
    static void Own(RoutinePromise* p, RoutineHost* h) {
        p->owner = h;
        p->ownerPrev = nullptr;
        p->ownerNext = h->ownedHead_;
        if (h->ownedHead_) h->ownedHead_->ownerPrev = p;
        h->ownedHead_ = p;
    }
    static void Disown(RoutinePromise* p) {
        RoutineHost* h = p->owner;
        if (!h) return;
        (p->ownerPrev ? p->ownerPrev->ownerNext : h->ownedHead_) = p->ownerNext;
        if (p->ownerNext) p->ownerNext->ownerPrev = p->ownerPrev;
        p->owner = nullptr;
        p->ownerPrev = p->ownerNext = nullptr;
    }
    static RoutinePromise* FirstOwned(const RoutineHost& h) { return h.ownedHead_; }
};

RoutineState::~RoutineState() {
    running = false;
    HostLists::Unlink(this);
    child.reset();  // a child frame goes before the frame that waits for it
    if (auto h = std::exchange(handle, {})) h.destroy();
}

RoutinePromise::~RoutinePromise() {
    DetachOwner();
}

void RoutinePromise::AttachOwner(RoutineHost& o) noexcept {
    HostLists::Own(this, &o);
}

void RoutinePromise::DetachOwner() noexcept {
    HostLists::Disown(this);
}

Routine RoutinePromise::get_return_object() {
    return Routine{std::coroutine_handle<RoutinePromise>::from_promise(*this)};
}

void RoutinePromise::unhandled_exception() noexcept {
    if (state) state->error = std::current_exception();
}

WaitAwaiter RoutinePromise::await_transform(NextFrame) {
    state->wait = WaitKind::NextFrame;
    state->waitFrame = Time::FrameCount();
    return {state, false};
}

WaitAwaiter RoutinePromise::await_transform(Seconds s) {
    state->wait = WaitKind::Seconds;
    state->waitFrame = Time::FrameCount();
    state->waitUntilTime = Time::ElapsedTime() + s.seconds;
    return {state, false};
}

WaitAwaiter RoutinePromise::await_transform(Until u) {
    if (!u.pred || u.pred()) return {state, true};
    state->wait = WaitKind::Until;
    state->pred = std::move(u.pred);
    return {state, false};
}

WaitAwaiter RoutinePromise::await_transform(const Tween& t) {
    auto core = TweenCoreOf(t);
    if (!TweenIsActive(core)) return {state, true};
    state->wait = WaitKind::Tween;
    state->tween = std::move(core);
    return {state, false};
}

WaitAwaiter RoutinePromise::await_transform(const CoHandle& h) {
    if (!h.IsRunning()) return {state, true};
    state->wait = WaitKind::Handle;
    state->awaited = h.state_;
    return {state, false};
}

namespace {

bool AnyExecuting(const RoutineState* s) {
    for (; s; s = s->child.get())
        if (s->executing) return true;
    return false;
}

RoutineState* RootOf(RoutineState* s) {
    while (s->parent) s = s->parent;
    return s;
}

void ClearWait(RoutineState* s) {
    s->wait = WaitKind::None;
    s->pred = nullptr;
    s->tween.reset();
    s->awaited.reset();
}

void StopNow(RoutineState* s) {
    // Marked stopped before any frame goes: a frame's cleanup may stop this routine, the chain
    // or the host's routines again, and must find this one stopped.
    s->running = false;
    s->stopRequested = false;
    HostLists::Unlink(s);
    ClearWait(s);
    if (std::shared_ptr<RoutineState> child = std::move(s->child)) {
        child->parent = nullptr;
        StopNow(child.get());  // a child frame goes before the frame that waits for it
    }
    if (auto h = std::exchange(s->handle, {})) h.destroy();
}

// Runs one step of `s`. Afterwards `s->running` is false when the body ended.
void ResumeOnce(RoutineState* s) {
    ClearWait(s);
    s->executing = true;
    s->handle.resume();
    s->executing = false;
    if (s->handle.done()) {
        s->running = false;
        HostLists::Unlink(s);
        std::exchange(s->handle, {}).destroy();
    }
}

// Carries out a stop that was asked for while the chain was running.
bool ApplyDeferredStop(RoutineState* s) {
    RoutineState* root = RootOf(s);
    if (root->stopRequested && !AnyExecuting(root)) {
        StopNow(root);
        return true;
    }
    return false;
}

bool Ready(const RoutineState* s) {
    switch (s->wait) {
        case WaitKind::None:
            return true;
        case WaitKind::NextFrame:
            return Time::FrameCount() > s->waitFrame;
        case WaitKind::Seconds:
            return Time::FrameCount() > s->waitFrame && Time::ElapsedTime() + 1e-6 >= s->waitUntilTime;
        case WaitKind::Until:
            return !s->pred || s->pred();
        case WaitKind::Tween:
            return !TweenIsActive(s->tween);
        case WaitKind::Handle:
            return !s->awaited || !s->awaited->running;
        case WaitKind::Child:
            return false;
    }
    return true;
}

}  // namespace

ChildAwaiter RoutinePromise::await_transform(Routine&& child) {
    ChildAwaiter a{nullptr, state};
    auto h = child.Release();
    if (!h) return a;
    if (h.promise().ownerGone) {
        // the code after this co_await would reach a dead object: stop here instead
        h.destroy();
        RootOf(state)->stopRequested = true;
        a.suspend = true;
        return a;
    }
    auto cs = std::make_shared<RoutineState>();
    cs->handle = h;
    cs->name = state->name;
    cs->running = true;
    h.promise().state = cs.get();
    a.child = std::move(cs);
    return a;
}

bool ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    if (!child) return suspend;
    ResumeOnce(child.get());
    if (!child->running) {
        self->childError = child->error;
        child.reset();
        return false;
    }
    child->parent = self;
    self->wait = WaitKind::Child;
    // a stop asked for during the child's first step was meant for the chain it now belongs to
    if (child->stopRequested) {
        child->stopRequested = false;
        RootOf(self)->stopRequested = true;
    }
    self->child = std::move(child);
    return true;
}

void ChildAwaiter::await_resume() {
    if (self->childError) {
        auto e = self->childError;
        self->childError = nullptr;
        std::rethrow_exception(e);
    }
}

}  // namespace detail

using detail::RoutineState;

// ---- Routine ----

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// ---- CoHandle ----

bool CoHandle::IsRunning() const {
    return state_ && state_->running;
}

const std::string& CoHandle::Name() const {
    static const std::string none;
    return state_ ? state_->name : none;
}

// ---- Scheduler ----

namespace {

std::string ErrorText(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

Scheduler& Scheduler::Get() {
    static Scheduler s;
    return s;
}

CoHandle Scheduler::Start(Routine r, std::string name, RoutineHost* host) {
    auto h = r.Release();
    if (!h) return {};
    if (h.promise().ownerGone) {
        h.destroy();
        return {};
    }
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->name = name.empty() ? "routine" : std::move(name);
    s->running = true;
    h.promise().state = s.get();
    if (host) detail::HostLists::Link(s.get(), host);
    roots_.push_back(s);
    detail::ResumeOnce(s.get());
    detail::ApplyDeferredStop(s.get());
    if (!s->running && s->error) {
        auto e = s->error;
        s->error = nullptr;
        throw RoutineError(s->name, ErrorText(e));
    }
    return CoHandle{s};
}

void Scheduler::Stop(RoutineState* s) {
    if (!s || !s->running) return;
    RoutineState* root = detail::RootOf(s);
    if (!root->running) return;
    if (detail::AnyExecuting(root)) {
        root->stopRequested = true;  // carried out as soon as its current step returns
        return;
    }
    detail::StopNow(root);
}

void Scheduler::StopAllOf(RoutineHost& host) {
    // each stop takes its routine off the list; a cleanup may stop or start others meanwhile
    while (RoutineState* s = detail::HostLists::FirstToStop(host)) Stop(s);
}

void Scheduler::ResumeAll() {
    std::erase_if(roots_, [](const auto& s) { return !s->running; });
    const size_t count = roots_.size();  // routines started during this pass wait for the next
    for (size_t i = 0; i < count; ++i) {
        RoutineState* root = roots_[i].get();
        if (!root->running) continue;
        RoutineState* s = root;
        while (s->child) s = s->child.get();
        if (!detail::Ready(s)) continue;
        for (;;) {
            detail::ResumeOnce(s);
            if (detail::ApplyDeferredStop(s)) break;
            if (s->running) break;  // waits again
            RoutineState* parent = s->parent;
            if (!parent) {
                if (s->error) {
                    auto e = s->error;
                    s->error = nullptr;
                    throw RoutineError(s->name, ErrorText(e));
                }
                break;
            }
            parent->childError = s->error;
            s->parent = nullptr;
            parent->child.reset();
            s = parent;  // the parent goes on in the same frame
        }
    }
}

int Scheduler::RunningCount() const {
    int n = 0;
    for (auto& s : roots_) n += s->running ? 1 : 0;
    return n;
}

void Scheduler::Reset() {
    // by index: a cleanup may start routines meanwhile (they are stopped too)
    for (size_t i = 0; i < roots_.size(); ++i) {
        RoutineState* s = roots_[i].get();
        if (s->running && !detail::AnyExecuting(s)) detail::StopNow(s);
    }
    roots_.clear();
}

// ---- RoutineHost ----

RoutineHost::~RoutineHost() {
    EndRoutines();
    detail::HostLists::Clear(*this);
}

CoHandle RoutineHost::StartCo(Routine r, std::string name) {
    return Scheduler::Get().Start(std::move(r), std::move(name), this);
}

void RoutineHost::StopCo(CoHandle& h) {
    auto s = h.state_;  // kept alive while its frames go, even if a cleanup reuses the handle
    Scheduler::Get().Stop(s.get());
    if (h.state_ == s) h = {};
}

void RoutineHost::StopCo(const CoHandle& h) {
    auto s = h.state_;  // kept alive while its frames go
    Scheduler::Get().Stop(s.get());
}

void RoutineHost::StopAllCo() {
    Scheduler::Get().StopAllOf(*this);
}

void RoutineHost::EndRoutines() {
    StopAllCo();
    // this object's own routines, wherever they run; each is taken off the list before it stops
    while (detail::RoutinePromise* p = detail::HostLists::FirstOwned(*this)) {
        p->DetachOwner();
        p->ownerGone = true;
        if (p->state) Scheduler::Get().Stop(p->state);
    }
}

CoHandle RoutineHost::RestartCo(const CoHandle& stopCo, Routine startCo, std::string name) {
    StopCo(stopCo);
    if (!startCo.Valid()) return {};
    return StartCo(std::move(startCo), std::move(name));
}

}  // namespace engine
