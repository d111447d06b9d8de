#pragma once
// The game's singleton: every manager derives from it and is reached through Instance().
//
//   class SoundManager : public KQ::Util::Singleton<SoundManager> { ... };
//   KQ::SoundManager::Instance()->PlaySound(...);
//
// Base is the node class the manager builds on (engine::Node unless given).
#include "engine/Node.h"
#include "lib/SingletonRule.h"

namespace KQ::Util {

template <class T, class Base = engine::Node>
class Singleton : public SingletonRule<T, Base, Singleton<T, Base>> {
  public:
    using SingletonRule<T, Base, Singleton<T, Base>>::SingletonRule;
};

}  // namespace KQ::Util
