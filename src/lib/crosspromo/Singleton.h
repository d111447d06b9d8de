#pragma once
// The cross promotion's own singleton, so that it keeps its state apart from the game's
// managers. Same one-instance rule as KQ::Util::Singleton.
#include "engine/Node.h"
#include "lib/SingletonRule.h"

namespace NewCrossPromotion::Pattern {

template <class T, class Base = engine::Node>
class Singleton : public KQ::Util::SingletonRule<T, Base, Singleton<T, Base>> {
  public:
    using KQ::Util::SingletonRule<T, Base, Singleton<T, Base>>::SingletonRule;
};

}  // namespace NewCrossPromotion::Pattern
