#pragma once
// A callback list: starts empty, calls every subscriber in subscription order.
//
// Subscribing returns a Subscription, a move-only handle that unsubscribes when it goes (keep it
// in a member of the object whose `this` the handler captures). A handler added with += lives as
// long as the event itself: use it only when the subscriber owns the event (an object wiring a
// button it built).
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
/// The part of an event a subscription reaches: removal by id.
struct EventCore {
    virtual ~EventCore() = default;
    virtual void RemoveHandler(int id) = 0;
};
}  // namespace detail

/// Unsubscribes its handler when destroyed or reset. Empty when default-made or moved from.
/// Safe in either order of destruction: once the event is gone, it does nothing.
class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCore> core, int id) : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            core_ = std::move(o.core_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    /// Removes the handler now (nothing when already removed or the event is gone).
    void Reset() {
        if (id_ != 0)
            if (auto core = core_.lock()) core->RemoveHandler(id_);
        core_.reset();
        id_ = 0;
    }
    /// True while it holds a handler of a living event.
    bool Connected() const { return id_ != 0 && !core_.expired(); }

  private:
    std::weak_ptr<detail::EventCore> core_;
    int id_ = 0;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : core_(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler; it stays until the returned subscription goes.
    [[nodiscard]] Subscription Add(Handler h) {
        const int id = core_->Append(std::move(h));
        return Subscription(core_, id);
    }
    /// Adds a handler for the event's whole life (see the header comment).
    Event& operator+=(Handler h) {
        core_->Append(std::move(h));
        return *this;
    }
    void Clear() { core_->handlers.clear(); }
    bool Empty() const { return core_->handlers.empty(); }
    size_t Count() const { return core_->handlers.size(); }

    /// Calls the handlers in the order they were added. Handlers may add or remove handlers while
    /// it runs: one added now is first called next time, one removed now is not called any more.
    /// A handler may even destroy the event's owner: the list stays alive until the call ends.
    void Invoke(Args... args) const {
        const std::shared_ptr<Core> core = core_;
        const int last = core->lastId;
        int calledId = 0;
        for (;;) {
            // ids only grow, so the list stays sorted by id: find the next one after the last call
            auto it = std::upper_bound(core->handlers.begin(), core->handlers.end(), calledId,
                                       [](int id, const auto& e) { return id < e.first; });
            if (it == core->handlers.end() || it->first > last) break;
            calledId = it->first;
            Handler h = it->second;  // a copy: the handler may remove itself
            h(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    struct Core : detail::EventCore {
        std::vector<std::pair<int, Handler>> handlers;
        int lastId = 0;
        int Append(Handler h) {
            handlers.push_back({++lastId, std::move(h)});
            return lastId;
        }
        void RemoveHandler(int id) override {
            std::erase_if(handlers, [id](const auto& e) { return e.first == id; });
        }
    };
    std::shared_ptr<Core> core_;
};

}  // namespace engine
