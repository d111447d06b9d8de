#pragma once
// The board's two animation actions.
#include <cstdint>

namespace KQ::Logic {

enum class BoardActionAni : int32_t {
    BreakBlock = 0,  // LineBreakAction
    Revive = 1,      // ReviveAction
};

}  // namespace KQ::Logic
