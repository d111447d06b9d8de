#pragma once
// The board's action after a revive: the blocks of the opened hole are broken.
#include "logic/BoardActionBase.h"

namespace KQ::Logic {

class ReviveAction : public BoardActionBase {
  public:
    using BoardActionBase::BoardActionBase;

    /// Breaks every parked block of the hole at once (the shake and fall are added with the
    /// board animations).
    engine::Routine PlayAnimation(std::vector<std::vector<OnBoardBlock*>> animationBoard) override;
};

}  // namespace KQ::Logic
