#pragma once
// One saved tray piece: its kind, its layout in the orientation it was dealt in and the types of
// its blocks in building order (row by row over the marked cells).
#include <cstdint>
#include <vector>

#include "types/OnBlockType.h"

namespace KQ::Logic {

struct SaveShapeData {
    int32_t shapeID = 0;
    /// blockArr[column][row]: true where the piece has a block.
    std::vector<std::vector<bool>> blockArr;
    std::vector<OnBlockType> onBlockTypes;

    bool operator==(const SaveShapeData&) const = default;
};

}  // namespace KQ::Logic
