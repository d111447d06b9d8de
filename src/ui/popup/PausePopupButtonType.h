#pragma once
// The buttons of the pause menu and of the game-over popup, named by the text each button
// carries.
#include <optional>
#include <string_view>

namespace KQ::UI {

enum class PausePopupButtonType { GoHome = 0, Reset = 1, Shop = 2, Resume = 3, Toy = 4, Ranking = 5 };

/// The member named `text` ("GoHome", ...), or nothing.
constexpr std::optional<PausePopupButtonType> ParsePausePopupButtonType(std::string_view text) {
    constexpr std::string_view names[] = {"GoHome", "Reset", "Shop", "Resume", "Toy", "Ranking"};
    for (int i = 0; i < 6; ++i)
        if (names[i] == text) return static_cast<PausePopupButtonType>(i);
    return std::nullopt;
}

}  // namespace KQ::UI
