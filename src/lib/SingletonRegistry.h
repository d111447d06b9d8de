#pragma once
// Keeps a reset function for every singleton type that has been used, so tests can start
// from a clean slate with one call.
#include <functional>

namespace KQ::Util {

class SingletonRegistry {
  public:
    /// Called once per singleton type, the first time the type is used.
    static void Add(std::function<void()> reset);
    /// Resets every singleton type used so far (see SingletonRule::ResetForTests). Call it
    /// after engine::Engine::Get().Reset(), between tests.
    static void ResetAllForTests();
};

}  // namespace KQ::Util
