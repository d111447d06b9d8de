#pragma once
// One shape kind of the catalogue: its layout, id, colour id, orientations and availability bands.
#include <cstdint>
#include <vector>

#include "sdb/ArrayLayout.h"
#include "sdb/RequireAndFreq.h"

namespace KQ::Sdb {

struct ShapeData {
    /// The cells in the base orientation.
    ArrayLayout shapeArr;
    /// Equal to the kind's index in ShapeArray::shapes.
    int32_t shapeId = 0;
    /// Index into the skin's per-colour tables (block pictures, score colour, gradient).
    int32_t shapeColorId = 0;
    /// Number of distinct quarter-turn orientations (1, 2 or 4).
    int32_t rotateCnt = 1;
    /// Bands ascending by requireLine; never empty once loaded.
    std::vector<RequireAndFreq> requireAndFreq;

    /// Nothing (nullptr) below the first band; otherwise the last band whose requireLine is at
    /// most line. The pointer points into this kind.
    const RequireAndFreq* GetRequireAndFreqOrNull(int line) const;

    bool operator==(const ShapeData&) const = default;
};

}  // namespace KQ::Sdb
