#pragma once
// Fires the game's screen effects (particles, beams, score pop-ups) at a world position.
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "lib/Singleton.h"
#include "services/effects/EffectType.h"

namespace KQ {

class EffectManager : public KQ::Util::Singleton<EffectManager> {
  public:
    struct FiredEffect {
        EffectType type;
        engine::Vec2 spawnPos;
        float rotation;
    };

    /// Fires one effect of that type. The effect pools and their pictures come with the effect
    /// views; until then the request is only recorded.
    void FireEffect(EffectType particleType, engine::Vec2 spawnPos, float rotation = 0);
    /// Shows the points of a clearing flying up from `spawnPos` (a Score_Effect).
    void PlayScoreEffect(engine::Vec2 spawnPos, int32_t score);

    /// Effects fired so far, oldest first.
    std::vector<FiredEffect> firedEffects;
};

}  // namespace KQ
