#pragma once
// The look of every effect kind: factories that build a fresh effect tree each time a pool
// makes a copy. Everything is drawn by our own code (particles and sprites made here).
#include <functional>
#include <map>
#include <memory>

#include "services/effects/EffectBase.h"
#include "services/effects/EffectType.h"

namespace KQ {

class EffectTemplates {
  public:
    using Template = std::function<std::unique_ptr<EffectBase>()>;

    /// The template of every kind the game fires.
    static std::map<EffectType, Template> Defaults();

    /// A block bursting into small squares (tinted by the shape's colour when fired on a block).
    static std::unique_ptr<EffectBase> Normal();
    /// The top layer of a two-layer block breaking into pale glassy shards.
    static std::unique_ptr<EffectBase> Layer2();
    /// Soft grey puffs that swell and fade.
    static std::unique_ptr<EffectBase> LayerSmoke();
    /// A bright beam shooting out both ways along a boom block's row (turned for a column).
    static std::unique_ptr<EffectBase> BoomLaser();
    /// Small stars twinkling along a whole line of the board.
    static std::unique_ptr<EffectBase> BoomTwinkle();
    /// "+N" in a box rising and fading.
    static std::unique_ptr<EffectBase> Score();
    /// Gold stars and white sparks for a toy piece filled in (drawn above popups).
    static std::unique_ptr<EffectBase> Piece();
    /// Beams and sparks shooting up and down out of a blast.
    static std::unique_ptr<EffectBase> Boom();
    /// A burst of pale blue stars.
    static std::unique_ptr<EffectBase> ReviveTwinkle();
};

}  // namespace KQ
