#pragma once
// What a finished effect hands back to whoever played it: the effect object and its kind, so
// that it can go back into the pool of that kind.
#include "services/effects/EffectType.h"

namespace KQ {

class EffectBase;

struct EffectInfo {
    EffectBase* ps = nullptr;
    EffectType psType = EffectType::Boom_Effect;
};

}  // namespace KQ
