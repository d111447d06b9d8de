#include "engine/Routine.h"

#include "engine/Time.h"

namespace engine {
namespace detail {

RoutineState::~RoutineState() {
    child.reset();  // a child frame goes before the frame that waits for it
    if (handle) handle.destroy();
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

ChildAwaiter RoutinePromise::await_transform(Routine&& child) {
    ChildAwaiter a{nullptr, state};
    auto h = child.Release();
    if (!h) return a;
    auto cs = std::make_shared<RoutineState>();
    cs->handle = h;
    cs->name = state->name;
    cs->host = state->host;
    cs->running = true;
    h.promise().state = cs.get();
    a.child = std::move(cs);
    return a;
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

void StopNow(RoutineState* s) {
    if (s->child) {
        StopNow(s->child.get());
        s->child->parent = nullptr;
        s->child.reset();
    }
    if (s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
    s->running = false;
    s->stopRequested = false;
    s->wait = WaitKind::None;
    s->pred = nullptr;
    s->tween.reset();
    s->awaited.reset();
}

// Runs one step of `s`. Afterwards `s->running` is false when the body ended.
void ResumeOnce(RoutineState* s) {
    s->wait = WaitKind::None;
    s->pred = nullptr;
    s->tween.reset();
    s->awaited.reset();
    s->executing = true;
    s->handle.resume();
    s->executing = false;
    if (s->handle.done()) {
        s->running = false;
        s->handle.destroy();
        s->handle = {};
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

bool ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    if (!child) return false;
    ResumeOnce(child.get());
    if (!child->running) {
        self->childError = child->error;
        child.reset();
        return false;
    }
    child->parent = self;
    self->wait = WaitKind::Child;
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

CoHandle Scheduler::Start(Routine r, std::string name, void* host) {
    auto h = r.Release();
    if (!h) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->name = name.empty() ? "routine" : std::move(name);
    s->host = host;
    s->running = true;
    h.promise().state = s.get();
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

void Scheduler::Stop(const std::shared_ptr<RoutineState>& s) {
    if (!s || !s->running) return;
    RoutineState* root = detail::RootOf(s.get());
    if (detail::AnyExecuting(root)) {
        root->stopRequested = true;  // carried out as soon as its current step returns
        return;
    }
    detail::StopNow(root);
}

void Scheduler::StopAllOf(void* host) {
    for (size_t i = 0; i < roots_.size(); ++i) {
        auto s = roots_[i];
        if (s->host == host && s->running) Stop(s);
    }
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
    for (auto& s : roots_)
        if (s->running && !detail::AnyExecuting(s.get())) detail::StopNow(s.get());
    roots_.clear();
}

// ---- RoutineHost ----

RoutineHost::~RoutineHost() {
    StopAllCo();
}

CoHandle RoutineHost::StartCo(Routine r, std::string name) {
    return Scheduler::Get().Start(std::move(r), std::move(name), this);
}

void RoutineHost::StopCo(CoHandle& h) {
    Scheduler::Get().Stop(h.state_);
    h = {};
}

void RoutineHost::StopCo(const CoHandle& h) {
    Scheduler::Get().Stop(h.state_);
}

void RoutineHost::StopAllCo() {
    Scheduler::Get().StopAllOf(this);
}

CoHandle RoutineHost::RestartCo(const CoHandle& stopCo, Routine startCo, std::string name) {
    StopCo(stopCo);
    if (!startCo.Valid()) return {};
    return StartCo(std::move(startCo), std::move(name));
}

}  // namespace engine
