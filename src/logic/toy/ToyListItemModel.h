#pragma once
// One row of the toy list: a toy of the toy table with its state and counts, or the closing
// coming-soon row. The row's portrait is a view object and stays with the row view.
#include <cstdint>
#include <string>

#include "logic/toy/ToyType.h"

namespace KQ::Logic {

struct ToyListItemModel {
    /// toyId of the coming-soon row.
    static constexpr int32_t kComingSoonId = 999999;

    /// Localization term of the toy's name (empty for the coming-soon row).
    std::string toyName;
    ToyType toyType = ToyType::ComingSoon;
    int32_t toyId = kComingSoonId;
    /// Blocks filled so far: from the toy's cell when it is placed, else 0.
    int32_t curBlockCount = 0;
    int32_t totalBlockCount = 0;
    int32_t blockFillOnce = 0;

    bool operator==(const ToyListItemModel&) const = default;
};

}  // namespace KQ::Logic
