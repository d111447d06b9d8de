/*
 * Wraps a single emitter found by PreInit, which must run before a play or a tint can reach it;
 * without an emitter, plays draw nothing and the effect time is 0.
 */
#include "services/effects/ParticleEffect.h"

namespace KQ {

void ParticleEffect::PreInit() {
    EffectBase::PreInit();
    particleSystem = FindInChildren<engine::ParticleEmitter>();
}

void ParticleEffect::PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                                EffectType effectType) {
    EffectBase::PlayEffect(spawnPos, rotation, std::move(OnComplete), effectType);
    if (!particleSystem) return;
    particleSystem->Reset();
    particleSystem->Play();
}

float ParticleEffect::GetEffectingTime() const {
    return particleSystem ? particleSystem->startLifetime : 0;
}

void ParticleEffect::SetMaterial(engine::Color tint) {
    if (!particleSystem) return;
    // Only red, green and blue change, so a fade from alpha 1 to 0 survives the new tint.
    particleSystem->startColor = {tint.r, tint.g, tint.b, particleSystem->startColor.a};
    particleSystem->endColor = {tint.r, tint.g, tint.b, particleSystem->endColor.a};
}

}  // namespace KQ
