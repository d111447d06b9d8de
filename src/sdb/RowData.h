#pragma once
// One row of a shape layout: true where the cell holds a block.
#include <vector>

namespace KQ::Sdb {

struct RowData {
    std::vector<bool> row;

    bool operator==(const RowData&) const = default;
};

}  // namespace KQ::Sdb
