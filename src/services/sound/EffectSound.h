#pragma once
// The game's sound effects. A member's name is also the name of its sound.
#include <string_view>

namespace KQ {

enum class EffectSound {
    Boom_2 = 0,
    BoomLaser = 1,
    ButtonClick = 2,
    Congratulate = 3,
    GameOver = 4,
    GameOverHighScore = 5,
    HighScoreText = 6,
    LandBlock = 7,
    LineClear = 8,
    ReviveBoard = 9,
    RevivePopup = 10,
    ScoreText = 11,
    ShapeChange = 12,
    ShapeRotate = 13,
    SpawnBoomBlock_1 = 14,
    SpawnBoomBlock_2 = 15,
    ShapeUnlock = 16,
    HighScorePopup = 17,
    LayerClear = 18,
    GaugeEffect = 19,
    FillBlock = 20,
    DailyCoin = 21,
    ToastCoin = 22,
};

inline constexpr int EffectSoundCount = 23;

/// The member's name ("ButtonClick", ...), or an empty view for a value outside the list.
constexpr std::string_view EffectSoundName(EffectSound s) {
    constexpr std::string_view names[EffectSoundCount] = {
        "Boom_2",      "BoomLaser",         "ButtonClick",      "Congratulate",
        "GameOver",    "GameOverHighScore", "HighScoreText",    "LandBlock",
        "LineClear",   "ReviveBoard",       "RevivePopup",      "ScoreText",
        "ShapeChange", "ShapeRotate",       "SpawnBoomBlock_1", "SpawnBoomBlock_2",
        "ShapeUnlock", "HighScorePopup",    "LayerClear",       "GaugeEffect",
        "FillBlock",   "DailyCoin",         "ToastCoin",
    };
    const int i = static_cast<int>(s);
    return (i >= 0 && i < EffectSoundCount) ? names[i] : std::string_view{};
}

}  // namespace KQ
