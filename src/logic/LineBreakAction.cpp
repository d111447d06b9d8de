#include "logic/LineBreakAction.h"

#include "logic/GameBoard.h"

namespace KQ::Logic {

engine::Routine LineBreakAction::PlayAnimation(std::vector<std::vector<OnBoardBlock*>> /*animationBoard*/) {
    if (board->isTutorial) board->tutoDragCount += 1;
    sourceBlockList.clear();
    // The waves, the explosions and the falls come with the board animations; the parked blocks
    // are broken at once.
    board->BreakParkedBlocks();
    // The clearing ends a frame later, as an animated one would: the placement's block points
    // (and an interstitial they make due) are in before the line-clear routine finishes.
    co_await engine::NextFrame{};
}

}  // namespace KQ::Logic
