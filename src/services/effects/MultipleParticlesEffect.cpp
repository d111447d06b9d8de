/*
 * Keeps a list of the particle emitters in its tree and restarts them on each play; PreInit fills
 * that list, so it has to run before PlayEffect.
 */
#include "services/effects/MultipleParticlesEffect.h"

namespace KQ {

void MultipleParticlesEffect::PreInit() {
    EffectBase::PreInit();
    // Dropping the old list keeps a repeated PreInit from holding stale pointers.
    particleSystems.clear();
    FindAllInChildren(particleSystems);
}

void MultipleParticlesEffect::PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                                         EffectType effectType) {
    EffectBase::PlayEffect(spawnPos, rotation, std::move(OnComplete), effectType);
    for (engine::ParticleEmitter* ps : particleSystems) {
        ps->Reset();
        ps->Play();
    }
}

float MultipleParticlesEffect::GetEffectingTime() const {
    return particleSystems.empty() ? 0 : particleSystems.front()->startLifetime;
}

}  // namespace KQ
