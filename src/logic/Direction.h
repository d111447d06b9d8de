#pragma once
// Movement of the break animation across the board.
#include <cstdint>

namespace KQ::Logic {

enum class Direction : int32_t {
    None = 0,
    Up = 1,     // towards row 0
    Down = 2,   // towards row 9
    Left = 3,   // towards column 0
    Right = 4,  // towards column 9
};

}  // namespace KQ::Logic
