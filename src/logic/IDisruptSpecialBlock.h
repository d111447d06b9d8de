#pragma once
// A block that loses a layer instead of disappearing when a clear hits it (the layer block).
#include "types/OnBlockType.h"

namespace KQ::Logic {

class IDisruptSpecialBlock {
  public:
    virtual ~IDisruptSpecialBlock() = default;
    /// What the cell is to be saved as.
    OnBlockType savingBlockType = OnBlockType::None;
    /// Already hit by the current clear's line pass.
    bool isBreaked = false;
    /// One hit. True: the block is destroyed; false: it stays, having lost a layer.
    virtual bool OnDisruptBlock(bool isFirstBreak) = 0;
};

}  // namespace KQ::Logic
