#pragma once
// The default skin's colours: one colour per shape id and one gradient per shape colour id.
#include <vector>

#include "engine/Math.h"
#include "sdb/CustomGradient.h"

namespace KQ::Sdb {

struct TestDefaultSkinData {
    /// Indexed by shape id; never empty once loaded.
    std::vector<engine::Color> ShapeColors;
    /// Indexed by a shape's shapeColorId; one entry per colour id.
    std::vector<CustomGradient> ShapeGradient;

    /// The colour of the shape id clamped into 0 … count − 1 (white when the list is empty).
    engine::Color GetShapeColor(int shapeID) const {
        if (ShapeColors.empty()) return engine::Color::White();
        const int last = static_cast<int>(ShapeColors.size()) - 1;
        const int i = shapeID < 0 ? 0 : (shapeID > last ? last : shapeID);
        return ShapeColors[static_cast<size_t>(i)];
    }

    bool operator==(const TestDefaultSkinData&) const = default;
};

}  // namespace KQ::Sdb
