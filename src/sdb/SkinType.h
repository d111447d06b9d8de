#pragma once
// The block skins the skin manager holds. Stored as 32-bit integers.
#include <cstdint>
#include <optional>

namespace KQ::Sdb {

enum class SkinType : int32_t {
    Normal = 0,
};

constexpr std::optional<SkinType> SkinTypeFromInt(int64_t v) {
    if (v != 0) return std::nullopt;
    return static_cast<SkinType>(v);
}

}  // namespace KQ::Sdb
