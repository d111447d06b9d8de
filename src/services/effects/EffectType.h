#pragma once
// The kinds of screen effect the game fires.
#include <cstdint>
#include <string_view>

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

/// Number of effect kinds (one past the last value).
inline constexpr int kEffectTypeCount = 9;

/// The member's name as written above ("BoomLaser_Effect"); "Unknown" for any other value.
constexpr std::string_view EffectTypeName(EffectType type) {
    switch (type) {
        case EffectType::Boom_Effect:
            return "Boom_Effect";
        case EffectType::Layer2_Effect:
            return "Layer2_Effect";
        case EffectType::LayerSmoke_Effect:
            return "LayerSmoke_Effect";
        case EffectType::Normal_Effect:
            return "Normal_Effect";
        case EffectType::BoomLaser_Effect:
            return "BoomLaser_Effect";
        case EffectType::BoomTwinkle_Effect:
            return "BoomTwinkle_Effect";
        case EffectType::Score_Effect:
            return "Score_Effect";
        case EffectType::ReviveTwinkle_Effect:
            return "ReviveTwinkle_Effect";
        case EffectType::Piece_Effect:
            return "Piece_Effect";
    }
    return "Unknown";
}

}  // namespace KQ
