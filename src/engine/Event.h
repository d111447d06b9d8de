#pragma once
// A callback list: starts empty, calls every subscriber in subscription order.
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
    Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
    void Remove(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }

    /// Calls a copy of the list, so handlers may add or remove handlers while it runs.
    void Invoke(Args... args) const {
        auto copy = handlers_;
        for (auto& [id, h] : copy) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace engine
