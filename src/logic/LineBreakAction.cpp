#include "logic/LineBreakAction.h"

#include "logic/GameBoard.h"

namespace KQ::Logic {

engine::Routine LineBreakAction::PlayAnimation(std::vector<std::vector<OnBoardBlock*>> /*animationBoard*/) {
    if (board->isTutorial) board->tutoDragCount += 1;
    sourceBlockList.clear();
    // The waves, the explosions and the falls come with the board animations; the parked blocks
    // are broken at once.
    board->BreakParkedBlocks();
    co_return;
}

}  // namespace KQ::Logic
