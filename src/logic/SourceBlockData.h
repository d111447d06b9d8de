#pragma once
// A starting point of the break animation: a cell, the line(s) the animation runs along from it
// and what started it.
#include "logic/DestroyBlockState.h"
#include "types/IntVec2.h"
#include "types/OnBlockType.h"

namespace KQ::Logic {

struct SourceBlockData {
    IntVec2 pos;
    /// Width: along the source's row; Height: along its column; Both: both.
    BoomDir boomDir = BoomDir::Width;
    DestroyBlockState destroyBlockState = DestroyBlockState::First;

    bool operator==(const SourceBlockData&) const = default;
};

}  // namespace KQ::Logic
