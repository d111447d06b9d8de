#pragma once
// Routines: work that spans frames, written as C++20 coroutines.
//
//   engine::Routine Blink(Image* img) {          // parameters by value
//       co_await engine::Seconds{0.5f};
//       img->SetAlpha(0);
//       co_await engine::NextFrame{};
//   }
//   CoHandle h = host.StartCo(Blink(img), "Blink");
//
// Starting runs the body at once up to its first wait. Awaitables: NextFrame, Seconds (frame
// time), Until (a predicate checked once per frame; no wait when it already holds), a Tween
// (resumes when it completes or is killed), another Routine (a child: started at once; the
// parent continues in the same frame the child ends) and a CoHandle (waits until that routine
// has ended). Stopping a routine destroys its frame and first stops the child it waits for;
// stopping any routine of a chain (a parent and the children it waits for) stops the whole chain.
// A frame's cleanup may stop its own routine or its host's routines again: that finds them
// stopped. An exception escaping a routine is rethrown to the loop as RoutineError with its
// name; an exception escaping a child is rethrown in the parent at its co_await.
//
// Owners. A member routine of a host (every Node) belongs to that object, whoever runs it:
//
//   host.StartCo(popup->ShowPopup(false));           // runs on host, belongs to popup
//   co_await popup->HidePopup(false);                 // a child that belongs to popup
//
// When the object goes (RoutineHost::EndRoutines, run by the node tree before a subtree is torn
// down and by the destructor), every routine of its own stops first, so no frame resumes into a
// dead object. A routine waiting for one of them as a child is stopped with it, as if its own
// handle had been stopped: the code after that co_await, which may well use the dead object,
// never runs. Waiting on a CoHandle is looser: the waiter goes on once the routine has stopped.
// A body made for an object that has gone since never runs: starting it gives an empty handle,
// and awaiting it stops the routine that awaits it. What counts is the coroutine's first
// parameter: the object of a member routine (or a free routine's first parameter when it is a
// reference to a host). Lambdas and free routines taking pointers belong to no object.
#include <concepts>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Tween;

struct NextFrame {};
struct Seconds {
    float seconds = 0;
};
struct Until {
    std::function<bool()> pred;
};

class RoutineError : public std::runtime_error {
  public:
    RoutineError(const std::string& routineName, const std::string& what)
        : std::runtime_error("routine '" + routineName + "' failed: " + what), name(routineName) {}
    std::string name;
};

namespace detail {
struct RoutineState;
struct RoutinePromise;
struct HostLists;
}  // namespace detail

class Routine;
class RoutineHost;

/// A handle to a started routine. Empty handles are allowed ("no routine").
class CoHandle {
  public:
    CoHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    const std::string& Name() const;
    bool operator==(const CoHandle& o) const { return state_ == o.state_; }

  private:
    friend class RoutineHost;
    friend class Scheduler;
    friend class Routine;
    friend struct detail::RoutinePromise;
    explicit CoHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<detail::RoutineState> state_;
};

namespace detail {

enum class WaitKind { None, NextFrame, Seconds, Until, Tween, Child, Handle };

struct RoutinePromise;

struct RoutineState {
    std::coroutine_handle<RoutinePromise> handle;
    std::string name;
    bool running = false;    // started and neither finished nor stopped
    bool executing = false;  // inside resume()
    bool stopRequested = false;
    RoutineState* parent = nullptr;       // set on a child while the parent waits for it
    std::shared_ptr<RoutineState> child;  // the child this routine waits for (owned)
    // what the suspended routine waits for
    WaitKind wait = WaitKind::None;
    long long waitFrame = 0;
    double waitUntilTime = 0;
    std::function<bool()> pred;
    std::shared_ptr<void> tween;            // TweenCore, type-erased to keep this header light
    std::shared_ptr<RoutineState> awaited;  // for WaitKind::Handle
    std::exception_ptr error;               // escaped the body
    std::exception_ptr childError;          // escaped the child this routine waited for
    // A running top-level routine is listed by the host that started it.
    RoutineHost* host = nullptr;
    RoutineState* hostPrev = nullptr;
    RoutineState* hostNext = nullptr;
    ~RoutineState();
};

bool TweenIsActive(const std::shared_ptr<void>& core);
std::shared_ptr<void> TweenCoreOf(const Tween& t);

struct WaitAwaiter {
    RoutineState* self;
    bool ready;
    bool await_ready() const noexcept { return ready; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

struct ChildAwaiter {
    std::shared_ptr<RoutineState> child;  // null when there is no body to run
    RoutineState* self;
    bool suspend = false;  // without a body: the awaiting routine is being stopped
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<>);
    void await_resume();
};

struct RoutinePromise {
    RoutineState* state = nullptr;  // set when started
    // The object this is a member routine of, listed there while the frame exists.
    RoutineHost* owner = nullptr;
    RoutinePromise* ownerPrev = nullptr;
    RoutinePromise* ownerNext = nullptr;
    bool ownerGone = false;  // the owner went before this frame did

    RoutinePromise() noexcept = default;
    // remove_cvref: some compilers deduce Self as a reference type for the object of a member
    template <class Self, class... Args>
    requires std::derived_from<std::remove_cvref_t<Self>, RoutineHost>
    explicit RoutinePromise(Self& self, Args&...) noexcept {
        AttachOwner(const_cast<std::remove_cvref_t<Self>&>(self));
    }
    RoutinePromise(const RoutinePromise&) = delete;
    RoutinePromise& operator=(const RoutinePromise&) = delete;
    ~RoutinePromise();
    void AttachOwner(RoutineHost& o) noexcept;
    void DetachOwner() noexcept;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(Seconds s);
    WaitAwaiter await_transform(Until u);
    WaitAwaiter await_transform(const Tween& t);
    WaitAwaiter await_transform(const CoHandle& h);
    ChildAwaiter await_transform(Routine&& child);
};

}  // namespace detail

/// The coroutine type. A Routine does nothing until it is started by a host or awaited.
class Routine {
  public:
    using promise_type = detail::RoutinePromise;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// True when this holds a body that has not been started yet.
    bool Valid() const { return static_cast<bool>(handle_); }

  private:
    friend struct detail::RoutinePromise;
    friend struct detail::ChildAwaiter;
    friend class RoutineHost;
    friend class Scheduler;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }
    std::coroutine_handle<promise_type> handle_;
};

/// Resumes the running routines once per frame. One per engine.
class Scheduler {
  public:
    static Scheduler& Get();

    /// The frame loop's routine pass.
    void ResumeAll();
    /// Number of top-level routines running.
    int RunningCount() const;
    /// Stops every routine (between tests).
    void Reset();

    // used by RoutineHost
    CoHandle Start(Routine r, std::string name, RoutineHost* host);
    /// Stops the chain `s` is part of (at once, or as soon as its running step returns).
    void Stop(detail::RoutineState* s);
    void StopAllOf(RoutineHost& host);

  private:
    std::vector<std::shared_ptr<detail::RoutineState>> roots_;
};

/// Starts, stops and owns routines. Every routine started here, and every member routine of the
/// host wherever it runs, stops when the host goes (see EndRoutines).
class RoutineHost {
  public:
    RoutineHost() = default;
    RoutineHost(const RoutineHost&) = delete;
    RoutineHost& operator=(const RoutineHost&) = delete;
    /// Runs EndRoutines. A node's routines have normally been ended before, while the whole
    /// node still stood (see Node).
    virtual ~RoutineHost();

    CoHandle StartCo(Routine r, std::string name = {});
    /// Stops the routine if it runs; the handle is left empty.
    void StopCo(CoHandle& h);
    void StopCo(const CoHandle& h);
    void StopAllCo();
    /// Stops `stopCo` when it runs, then starts `startCo` when it holds a body and returns its
    /// handle (else an empty handle). Keep the result in the field that held `stopCo`.
    CoHandle RestartCo(const CoHandle& stopCo, Routine startCo, std::string name = {});
    /// The host is going: stops the routines started here and this object's own routines
    /// wherever they run (with the routines waiting for them as children); bodies of its own
    /// made but not started yet will never run.
    void EndRoutines();

  private:
    friend struct detail::HostLists;
    // running top-level routines started here, in start order
    detail::RoutineState* hostedHead_ = nullptr;
    detail::RoutineState* hostedTail_ = nullptr;
    // frames of this object's own routines
    detail::RoutinePromise* ownedHead_ = nullptr;
};

}  // namespace engine
