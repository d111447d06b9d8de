#include "services/effects/EffectManager.h"

namespace KQ {

void EffectManager::FireEffect(EffectType particleType, engine::Vec2 spawnPos, float rotation) {
    firedEffects.push_back({particleType, spawnPos, rotation});
}

}  // namespace KQ
