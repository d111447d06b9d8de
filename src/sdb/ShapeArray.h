#pragma once
// The shape catalogue; a kind's id is its index in shapes.
#include <vector>

#include "sdb/ShapeData.h"

namespace KQ::Sdb {

struct ShapeArray {
    std::vector<ShapeData> shapes;

    bool operator==(const ShapeArray&) const = default;
};

}  // namespace KQ::Sdb
