#pragma once
// The title's bottom buttons; each button passes its member's name when pressed.
#include <optional>
#include <string_view>

namespace KQ::Scene {

enum class TitleBottomButtonType { Shop = 0, Ranking = 1, Setting = 2 };

constexpr std::optional<TitleBottomButtonType> ParseTitleBottomButtonType(std::string_view s) {
    if (s == "Shop") return TitleBottomButtonType::Shop;
    if (s == "Ranking") return TitleBottomButtonType::Ranking;
    if (s == "Setting") return TitleBottomButtonType::Setting;
    return std::nullopt;
}

}  // namespace KQ::Scene
