#pragma once
// One saved board cell: what lies on it and the kind of shape the block came from (its colour).
// A cell is empty when onBlockType is None; shapeID is then meaningless and is not cleared.
#include <cstdint>

#include "types/OnBlockType.h"

namespace KQ::Logic {

struct SaveBlockData {
    OnBlockType onBlockType = OnBlockType::None;
    int32_t shapeID = 0;

    bool operator==(const SaveBlockData&) const = default;
};

}  // namespace KQ::Logic
