#include "logic/ReviveAction.h"

#include "logic/GameBoard.h"

namespace KQ::Logic {

engine::Routine ReviveAction::PlayAnimation(std::vector<std::vector<OnBoardBlock*>> /*animationBoard*/) {
    // The shake and the fall of the hole's blocks come with the board animations.
    board->BreakParkedBlocks();
    co_return;
}

}  // namespace KQ::Logic
