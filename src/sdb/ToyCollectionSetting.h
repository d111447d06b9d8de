#pragma once
// The toy collection: the toys in display order (a toy's index is its toy index) and the rules
// for how many of them a player may open.
#include <cstdint>
#include <vector>

#include "sdb/ToyCollectionData.h"
#include "sdb/ToyOpenCondition.h"

namespace KQ::Sdb {

struct ToyCollectionSetting {
    std::vector<ToyCollectionData> toyCollectionDataArray;
    std::vector<ToyOpenCondition> toyConditions;

    /// The toy's blockFillOnce, or 0 when idx is outside the list.
    int32_t GetFillOnceByIdx(int idx) const {
        if (idx < 0 || idx >= static_cast<int>(toyCollectionDataArray.size())) return 0;
        return toyCollectionDataArray[static_cast<size_t>(idx)].blockFillOnce;
    }

    bool operator==(const ToyCollectionSetting&) const = default;
};

}  // namespace KQ::Sdb
