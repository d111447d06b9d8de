#pragma once
// The board's action after a clear: the blocks the logical clear removed are broken.
#include <vector>

#include "logic/BoardActionBase.h"
#include "logic/SourceBlockData.h"

namespace KQ::Logic {

class LineBreakAction : public BoardActionBase {
  public:
    using BoardActionBase::BoardActionBase;

    std::vector<SourceBlockData> sourceBlockList;

    /// Counts the clear for the tutorial and breaks every parked block at once (the waves and
    /// the falls are added with the board animations).
    engine::Routine PlayAnimation(std::vector<std::vector<OnBoardBlock*>> animationBoard) override;
};

}  // namespace KQ::Logic
