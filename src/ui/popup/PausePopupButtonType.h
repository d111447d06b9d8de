#pragma once
// What a button of the pause menu (and of the game-over popup) does; the buttons pass the
// member's name as text.
#include <optional>
#include <string_view>

namespace KQ::UI {

enum class PausePopupButtonType {
    GoHome = 0,
    Reset = 1,
    Shop = 2,
    Resume = 3,
    Toy = 4,
    Ranking = 5,
};

/// The member named `name` ("GoHome", ...), or nothing for any other text.
constexpr std::optional<PausePopupButtonType> ParsePausePopupButtonType(std::string_view name) {
    constexpr std::pair<std::string_view, PausePopupButtonType> kNames[] = {
        {"GoHome", PausePopupButtonType::GoHome}, {"Reset", PausePopupButtonType::Reset},
        {"Shop", PausePopupButtonType::Shop},     {"Resume", PausePopupButtonType::Resume},
        {"Toy", PausePopupButtonType::Toy},       {"Ranking", PausePopupButtonType::Ranking},
    };
    for (const auto& [n, t] : kNames)
        if (n == name) return t;
    return std::nullopt;
}

}  // namespace KQ::UI
