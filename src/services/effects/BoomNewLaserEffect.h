#pragma once
// A boom seen as two beams shooting up and down out of the burst, each followed by a strip of
// sparks: the four panels fly 2500 units away over 1.5 s while the beams grow, shrink and fade.
// The effect goes back after 3 s.
#include "engine/Image.h"
#include "services/effects/EffectBase.h"

namespace KQ {

class BoomNewLaserEffect : public EffectBase {
  public:
    explicit BoomNewLaserEffect(std::string name = "BoomNewLaserEffect") : EffectBase(std::move(name)) {}

    void PreInit() override {}
    void PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                    EffectType effectType) override;
    float GetEffectingTime() const override { return 3; }

    engine::Image* upBeam = nullptr;
    engine::Image* downBeam = nullptr;
    engine::Image* upParticle = nullptr;
    engine::Image* downParticle = nullptr;
};

}  // namespace KQ
