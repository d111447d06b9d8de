#pragma once
// A boom block waiting to explode in the logical clear.
#include "types/IntVec2.h"
#include "types/OnBlockType.h"

namespace KQ::Logic {

class IDestorySpecialBlock;

struct BoomInfo {
    IDestorySpecialBlock* specBlock = nullptr;
    IntVec2 boomPos;
    /// How it was reached.
    BoomDir boomDir = BoomDir::Width;
    /// Set once it has exploded.
    bool isUsed = false;
};

}  // namespace KQ::Logic
