#pragma once
// The state of a toy of the toy table, as the toy list shows it (a cell's state is CellType).
#include <cstdint>
#include <string_view>

namespace KQ::Logic {

enum class ToyType : int32_t {
    Completed = 0,    // placed in a cell and complete
    Progressing = 1,  // placed in a cell and not complete
    CanOpen = 2,      // not placed; may be opened now
    Locked = 3,       // not placed; not yet allowed
    ComingSoon = 4,   // the closing row of the toy list (no toy)
};

/// The member's name ("Completed", ...), or "Unknown".
constexpr std::string_view ToyTypeName(ToyType t) {
    switch (t) {
        case ToyType::Completed:
            return "Completed";
        case ToyType::Progressing:
            return "Progressing";
        case ToyType::CanOpen:
            return "CanOpen";
        case ToyType::Locked:
            return "Locked";
        case ToyType::ComingSoon:
            return "ComingSoon";
    }
    return "Unknown";
}

}  // namespace KQ::Logic
