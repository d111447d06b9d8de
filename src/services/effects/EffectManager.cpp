#include "services/effects/EffectManager.h"

namespace KQ {

void EffectManager::FireEffect(EffectType particleType, engine::Vec2 spawnPos, float rotation) {
    firedEffects.push_back({particleType, spawnPos, rotation});
}

void EffectManager::PlayScoreEffect(engine::Vec2 spawnPos, int32_t /*score*/) {
    firedEffects.push_back({EffectType::Score_Effect, spawnPos, 0});
}

}  // namespace KQ
