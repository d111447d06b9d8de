#pragma once
// The kinds of screen effect the game fires.
#include <cstdint>

namespace KQ {

enum class EffectType : int32_t {
    Boom_Effect = 0,
    Layer2_Effect = 1,
    LayerSmoke_Effect = 2,
    Normal_Effect = 3,
    BoomLaser_Effect = 4,
    BoomTwinkle_Effect = 5,
    Score_Effect = 6,
    ReviveTwinkle_Effect = 7,
    Piece_Effect = 8,
};

}  // namespace KQ
