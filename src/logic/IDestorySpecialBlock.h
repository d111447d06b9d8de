#pragma once
// A block that explodes when a clear reaches it (the boom block).
#include "types/IntVec2.h"
#include "types/OnBlockType.h"

namespace KQ::Logic {

class GameBoard;

class IDestorySpecialBlock {
  public:
    virtual ~IDestorySpecialBlock() = default;
    /// Set once the block has exploded in the logical clear; it never explodes again.
    bool isUsed = false;
    /// The logical explosion: sweeps the line across the one that reached the block.
    virtual void OnDestoryBlock(GameBoard* gameBoard, IntVec2 boardSize, IntVec2 basePos,
                                BoomDir boomDir) = 0;
};

}  // namespace KQ::Logic
