#pragma once
// One animation action of the board (the line break after a clear, the revive).
#include <vector>

#include "engine/Routine.h"

namespace KQ::Logic {

class GameBoard;
class OnBoardBlock;

class BoardActionBase {
  public:
    explicit BoardActionBase(GameBoard* board) : board(board) {}
    virtual ~BoardActionBase() = default;

    GameBoard* board = nullptr;

    /// Plays the action on the blocks parked by the last logical change. Waits one frame here.
    virtual engine::Routine PlayAnimation(std::vector<std::vector<OnBoardBlock*>> animationBoard);
};

}  // namespace KQ::Logic
