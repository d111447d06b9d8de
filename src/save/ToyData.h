#pragma once
// One cell of the player's toy collection, as saved in the user record.
#include <cstdint>
#include <string>

#include "save/CellType.h"

namespace KQ {

struct ToyData {
    /// No toy in the cell.
    static constexpr int32_t kNoToy = -999;

    ToyData() = default;
    ToyData(int32_t toyIdx_, CellType cellType_) : toyIdx(toyIdx_), cellType(cellType_) {}

    int32_t toyIdx = kNoToy;
    CellType cellType = CellType::Empty;
    int32_t curBlockCount = 0;
    int32_t blockCountMax = 0;
    std::string toyName;

    bool operator==(const ToyData&) const = default;
};

}  // namespace KQ
