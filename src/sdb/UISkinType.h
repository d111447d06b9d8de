#pragma once
// The colour schemes of the screens around the board. Stored as 32-bit integers.
#include <cstdint>
#include <optional>

namespace KQ::Sdb {

enum class UISkinType : int32_t {
    Default = 0,
};

constexpr std::optional<UISkinType> UISkinTypeFromInt(int64_t v) {
    if (v != 0) return std::nullopt;
    return static_cast<UISkinType>(v);
}

}  // namespace KQ::Sdb
