#pragma once
// One cell of the title shelf: a copy of a saved cell with its place on the shelf. The cell's
// portrait is a view object and stays with the shelf cell that shows it.
#include <cstdint>
#include <string>

#include "save/CellType.h"
#include "save/ToyData.h"

namespace KQ::Logic {

struct ToyCollectionModel2 {
    KQ::CellType cellType = KQ::CellType::Empty;
    /// The toy's index in the toy table; ToyData::kNoToy when the cell holds none.
    int32_t toyIndex = KQ::ToyData::kNoToy;
    int32_t curBlockCount = 0;
    int32_t blockCountMax = 0;
    std::string toyName;
    /// Position on the shelf.
    int32_t cellIdx = 0;

    bool operator==(const ToyCollectionModel2&) const = default;
};

}  // namespace KQ::Logic
