#pragma once
// One availability band of a shape kind: from requireLine cleared lines on, the kind is drawn
// with the relative weight frequency (the generator works in hundredths, truncated).
#include <cstdint>

namespace KQ::Sdb {

struct RequireAndFreq {
    int32_t requireLine = 0;
    float frequency = 0.f;

    bool operator==(const RequireAndFreq&) const = default;
};

}  // namespace KQ::Sdb
