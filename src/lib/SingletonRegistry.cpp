#include "lib/SingletonRegistry.h"

#include <mutex>
#include <vector>

namespace KQ::Util {

namespace {
struct Entries {
    std::mutex lock;
    std::vector<std::function<void()>> resets;
};
// Never destroyed: singletons may still go away during static destruction at exit.
Entries& GetEntries() {
    static Entries* e = new Entries();
    return *e;
}
}  // namespace

void SingletonRegistry::Add(std::function<void()> reset) {
    auto& e = GetEntries();
    std::lock_guard<std::mutex> g(e.lock);
    e.resets.push_back(std::move(reset));
}

void SingletonRegistry::ResetAllForTests() {
    std::vector<std::function<void()>> copy;
    {
        auto& e = GetEntries();
        std::lock_guard<std::mutex> g(e.lock);
        copy = e.resets;
    }
    for (auto& r : copy) r();
}

}  // namespace KQ::Util
