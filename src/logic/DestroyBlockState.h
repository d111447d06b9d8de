#pragma once
// Where a wave of the break animation comes from.
#include <cstdint>

namespace KQ::Logic {

enum class DestroyBlockState : int32_t {
    First = 0,   // wave started by the landed shape
    Normal = 1,  // a landed block itself
    Boom = 2,    // explosion of a boom block
};

}  // namespace KQ::Logic
