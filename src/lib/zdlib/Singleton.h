#pragma once
// The shared library's singleton: the same one-instance rule as the game's, with its own
// per-type state.
#include "engine/Node.h"
#include "lib/SingletonRule.h"

namespace ZDLib::Patterns {

template <class T, class Base = engine::Node>
class Singleton : public KQ::Util::SingletonRule<T, Base, Singleton<T, Base>> {
  public:
    using KQ::Util::SingletonRule<T, Base, Singleton<T, Base>>::SingletonRule;
};

}  // namespace ZDLib::Patterns
