/*
 * Converts stored integers to screen parts and screen parts to their names. The range check relies
 * on the members running from 0 without gaps, so a new member takes the next number, raises
 * kUISkinObjectTypeCount and gets its own case in the name switch.
 */
#pragma once
// The screen parts a UI skin colours. Stored as 32-bit integers.
#include <cstdint>
#include <optional>
#include <string_view>

namespace KQ::Sdb {

enum class UISkinObjectType : int32_t {
    BackGround = 0,
    BoardCell = 1,
    ScoreTitleText = 2,
    ScoreText = 3,
    BestScoreText = 4,
    PauseIcon = 5,
    BottomBg = 6,
    FillBg = 7,
};

/// Number of members; they run 0 … kUISkinObjectTypeCount − 1.
inline constexpr int kUISkinObjectTypeCount = 8;

constexpr std::optional<UISkinObjectType> UISkinObjectTypeFromInt(int64_t v) {
    // 7 gives FillBg; 8 and -1 give nothing, so the cast below only sees values that are members.
    if (v < 0 || v >= kUISkinObjectTypeCount) return std::nullopt;
    return static_cast<UISkinObjectType>(v);
}

constexpr std::string_view UISkinObjectTypeName(UISkinObjectType t) {
    switch (t) {
        case UISkinObjectType::BackGround:
            return "BackGround";
        case UISkinObjectType::BoardCell:
            return "BoardCell";
        case UISkinObjectType::ScoreTitleText:
            return "ScoreTitleText";
        case UISkinObjectType::ScoreText:
            return "ScoreText";
        case UISkinObjectType::BestScoreText:
            return "BestScoreText";
        case UISkinObjectType::PauseIcon:
            return "PauseIcon";
        case UISkinObjectType::BottomBg:
            return "BottomBg";
        case UISkinObjectType::FillBg:
            return "FillBg";
    }
    // Reached only by a value cast from a number outside the enumeration.
    return "Unknown";
}

}  // namespace KQ::Sdb
