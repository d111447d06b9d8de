#pragma once
// The beam of a bursting boom block: two bright panels that shoot out of the block to the left
// and to the right along its line (the effect is turned 90° for a column) and fade. The beams are
// gone after half a second; the effect itself goes back after 3 s.
#include "engine/Image.h"
#include "services/effects/EffectBase.h"

namespace KQ {

class BoomLaserEffect : public EffectBase {
  public:
    explicit BoomLaserEffect(std::string name = "BoomLaserEffect") : EffectBase(std::move(name)) {}

    void PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                    EffectType effectType) override;
    float GetEffectingTime() const override { return 3; }

    engine::Image* leftBeam = nullptr;
    engine::Image* rightBeam = nullptr;
};

}  // namespace KQ
