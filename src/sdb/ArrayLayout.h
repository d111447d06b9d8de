#pragma once
// A rectangle of cells, the stored form of a shape: height rows of width cells each, row 0 on top.
// GameUtil::ArrLayoutToBoolArray / BoolArrayToArrLayout convert it to and from a grid [x][y].
#include <cstdint>
#include <vector>

#include "sdb/RowData.h"

namespace KQ::Sdb {

struct ArrayLayout {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<RowData> rows;

    bool operator==(const ArrayLayout&) const = default;
};

}  // namespace KQ::Sdb
