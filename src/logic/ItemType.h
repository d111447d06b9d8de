#pragma once
// The items of the item bar below the tray.
#include <cstdint>

namespace KQ::Logic {

enum class ItemType : int32_t {
    None = 0,
    ChangeShape = 1,
};

}  // namespace KQ::Logic
