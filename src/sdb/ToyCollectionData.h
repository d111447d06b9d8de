#pragma once
// One toy of the collection: its name term, its pieces and the toy blocks one piece costs.
#include <cstdint>
#include <string>

namespace KQ::Sdb {

struct ToyCollectionData {
    /// Localization term of the toy's name.
    std::string toyName;
    int32_t totalPieceCount = 0;
    int32_t blockFillOnce = 0;

    /// Toy blocks that fill the whole toy.
    int32_t GetTotalFillBlock() const { return totalPieceCount * blockFillOnce; }

    bool operator==(const ToyCollectionData&) const = default;
};

}  // namespace KQ::Sdb
