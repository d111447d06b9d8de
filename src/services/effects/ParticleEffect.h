#pragma once
// An effect made of one particle burst (block bits, smoke, a star burst). The emitter draws its
// own particles, so it is both the particle system and its renderer; its colours are the
// material that a caller may swap (a block burst takes the colour of the block's shape).
#include "engine/ParticleEmitter.h"
#include "services/effects/EffectBase.h"

namespace KQ {

class ParticleEffect : public EffectBase {
  public:
    explicit ParticleEffect(std::string name = "ParticleEffect") : EffectBase(std::move(name)) {}

    /// Finds the emitter in the effect's own tree.
    void PreInit() override;
    /// Clears what an earlier play left, then plays the burst at the new place.
    void PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                    EffectType effectType) override;
    /// The particles' lifetime.
    float GetEffectingTime() const override;

    /// Gives the particles a colour: they start in it and fade out in it.
    void SetMaterial(engine::Color tint);

    engine::ParticleEmitter* particleSystem = nullptr;
};

}  // namespace KQ
