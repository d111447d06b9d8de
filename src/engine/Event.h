#pragma once
// A callback list: starts empty, calls every subscriber in subscription order.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    /// Adds a handler; the returned id removes it again.
    int Add(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    Event& operator+=(Handler h) {
        Add(std::move(h));
        return *this;
    }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    /// Calls the handlers in the order they were added. Handlers may add or remove handlers while
    /// it runs: one added now is first called next time, one removed now is not called any more.
    void Invoke(Args... args) const {
        const int last = lastId_;
        int calledId = 0;
        for (;;) {
            // ids only grow, so the list stays sorted by id: find the next one after the last call
            auto it = std::upper_bound(handlers_.begin(), handlers_.end(), calledId,
                                       [](int id, const auto& e) { return id < e.first; });
            if (it == handlers_.end() || it->first > last) break;
            calledId = it->first;
            Handler h = it->second;  // a copy: the handler may remove itself
            h(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

  private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace engine
