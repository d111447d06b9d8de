#pragma once
// A cell on the board (or any pair of whole numbers): x is the column from the left, y the row
// from the top. (99, 99) stands for "no cell".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace KQ::Logic {

struct IntVec2 {
    int32_t x = 0;
    int32_t y = 0;

    constexpr IntVec2() = default;
    constexpr IntVec2(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    static constexpr IntVec2 None() { return {99, 99}; }

    constexpr bool operator==(const IntVec2&) const = default;
    constexpr IntVec2 operator+(const IntVec2& o) const { return {x + o.x, y + o.y}; }
    constexpr IntVec2 operator-(const IntVec2& o) const { return {x - o.x, y - o.y}; }

    /// "[IntVec2] X: 3, Y:4 " (with the trailing blank).
    std::string ToString() const {
        return "[IntVec2] X: " + std::to_string(x) + ", Y:" + std::to_string(y) + " ";
    }
};

}  // namespace KQ::Logic

template <>
struct std::hash<KQ::Logic::IntVec2> {
    size_t operator()(const KQ::Logic::IntVec2& v) const noexcept {
        return std::hash<uint64_t>()((static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) |
                                     static_cast<uint32_t>(v.y));
    }
};
