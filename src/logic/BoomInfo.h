#pragma once
// A boom block waiting to go off in the logical clear: its cell and how the clear reached it.
#include "types/IntVec2.h"
#include "types/OnBlockType.h"

namespace KQ::Logic {

struct BoomInfo {
    IntVec2 boomPos;
    /// How it was reached.
    BoomDir boomDir = BoomDir::Width;
    /// Set once its pass has handled it.
    bool isUsed = false;
};

}  // namespace KQ::Logic
