#pragma once
// The state of one toy cell on the player's shelf; saved as its integer value.
#include <cstdint>
#include <optional>

namespace KQ {

enum class CellType : int32_t {
    Toy = 0,      // holds a toy that is being filled
    ToyDone = 1,  // holds a complete toy
    Addable = 2,  // free, can take a new toy
    Empty = 3,    // not yet available
};

constexpr std::optional<CellType> CellTypeFromInt(int64_t v) {
    if (v < 0 || v > 3) return std::nullopt;
    return static_cast<CellType>(v);
}

}  // namespace KQ
