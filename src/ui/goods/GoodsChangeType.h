#pragma once
// How a counter shows a new amount: counting to it, or showing it at once with a punch.
#include <cstdint>

namespace KQ::UI {

enum class GoodsChangeType : int32_t {
    CountUp = 0,
    OncePunchScale = 1,
};

}  // namespace KQ::UI
