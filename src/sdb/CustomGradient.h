#pragma once
// A two-colour gradient of the skin, one per shape colour id.
#include "engine/Math.h"

namespace KQ::Sdb {

struct CustomGradient {
    engine::Color startColor;
    engine::Color endColor;

    bool operator==(const CustomGradient&) const = default;
};

}  // namespace KQ::Sdb
