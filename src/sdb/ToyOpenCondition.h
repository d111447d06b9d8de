#pragma once
// With at least requireCompleteCount completed toys, canOpenToysCount more toys may be opened.
#include <cstdint>

namespace KQ::Sdb {

struct ToyOpenCondition {
    int32_t requireCompleteCount = 0;
    int32_t canOpenToysCount = 0;

    bool operator==(const ToyOpenCondition&) const = default;
};

}  // namespace KQ::Sdb
