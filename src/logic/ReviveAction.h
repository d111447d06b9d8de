#pragma once
// The board's action after a revive: the blocks of the opened hole shake, then fall off the board.
#include "logic/BoardActionBase.h"

namespace KQ::Logic {

class ReviveAction : public BoardActionBase {
  public:
    using BoardActionBase::BoardActionBase;

    /// Shakes the hole's blocks for 0.8 s, then (after 0.7 s) lets them fall, forced, as a revive
    /// does; ends 1 s later.
    engine::Routine PlayAnimation(std::vector<std::vector<OnBoardBlock*>> animationBoard) override;
};

}  // namespace KQ::Logic
