#pragma once
// An effect made of several particle bursts played together (stars along a line, a burst of
// stars and sparks). It lives as long as the first burst's particles.
#include <vector>

#include "engine/ParticleEmitter.h"
#include "services/effects/EffectBase.h"

namespace KQ {

class MultipleParticlesEffect : public EffectBase {
  public:
    explicit MultipleParticlesEffect(std::string name = "MultipleParticlesEffect")
        : EffectBase(std::move(name)) {}

    /// Collects the emitters of the effect's tree in tree order.
    void PreInit() override;
    /// Clears what an earlier play left, then plays every burst in list order.
    void PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                    EffectType effectType) override;
    /// The first burst's particle lifetime.
    float GetEffectingTime() const override;

    std::vector<engine::ParticleEmitter*> particleSystems;
};

}  // namespace KQ
