#pragma once
// Where a game stands in the game-over flow; stored with the game.
#include <cstdint>
#include <optional>
#include <string_view>

namespace KQ {

enum class GameEndState : int32_t {
    None = 0,         // the game is being played
    EndCount = 1,     // reserved; the game never sets it
    ReviveBoard = 2,  // no piece fits; the revive offer is pending
    GameEnd = 3,      // the game is over for good
};

constexpr std::string_view GameEndStateName(GameEndState s) {
    switch (s) {
        case GameEndState::None:
            return "None";
        case GameEndState::EndCount:
            return "EndCount";
        case GameEndState::ReviveBoard:
            return "ReviveBoard";
        case GameEndState::GameEnd:
            return "GameEnd";
    }
    return "Unknown";
}

constexpr std::optional<GameEndState> GameEndStateFromInt(int64_t v) {
    if (v < 0 || v > 3) return std::nullopt;
    return static_cast<GameEndState>(v);
}

}  // namespace KQ
