#pragma once
// The board's action after a clear: the landed blocks of the cleared lines break first and send
// waves along their lines, then the boom blocks go off pass by pass as they did in the clear,
// each sending a wave across its line; every block a wave reaches falls off the board.
#include <vector>

#include "logic/BoardActionBase.h"
#include "logic/SourceBlockData.h"

namespace KQ::Logic {

class LineBreakAction : public BoardActionBase {
  public:
    using BoardActionBase::BoardActionBase;

    std::vector<SourceBlockData> sourceBlockList;

    /// Replays the board's last clear: waves from the landed blocks at 0.02 s steps, then one boom
    /// pass every 0.7 s.
    engine::Routine PlayAnimation(std::vector<std::vector<OnBoardBlock*>> animationBoard) override;

  private:
    /// The cells at distance k from the source along its line(s).
    void AnimateDistance(const SourceBlockData& source, int k);
};

}  // namespace KQ::Logic
