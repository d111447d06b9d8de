#pragma once
// The kinds of block that can lie on a board cell, and the ways a clear reaches a boom block.
// Stored as 32-bit integers wherever they are saved.
#include <cstdint>
#include <optional>
#include <string_view>

namespace KQ::Logic {

enum class OnBlockType : int32_t {
    None = 0,
    NormalBlock = 1,
    BoomBlock = 2,
    LayerBlock2 = 3,
};

enum class BoomDir : int32_t {
    Width = 0,   // reached by a full row (or a sweep along a row)
    Height = 1,  // reached by a full column (or a sweep along a column)
    Both = 2,    // reached both ways in one clearing pass
};

constexpr std::string_view OnBlockTypeName(OnBlockType t) {
    switch (t) {
        case OnBlockType::None:
            return "None";
        case OnBlockType::NormalBlock:
            return "NormalBlock";
        case OnBlockType::BoomBlock:
            return "BoomBlock";
        case OnBlockType::LayerBlock2:
            return "LayerBlock2";
    }
    return "Unknown";
}

/// The letter a board picture (the state dump, text fixtures) uses for a cell: '.' empty, 'N'
/// plain, 'B' boom, 'L' two-layer.
constexpr char OnBlockTypeLetter(OnBlockType t) {
    switch (t) {
        case OnBlockType::NormalBlock:
            return 'N';
        case OnBlockType::BoomBlock:
            return 'B';
        case OnBlockType::LayerBlock2:
            return 'L';
        default:
            return '.';
    }
}

/// The kind a board picture's letter stands for (None for '.' and any other letter).
constexpr OnBlockType OnBlockTypeOfLetter(char c) {
    switch (c) {
        case 'N':
            return OnBlockType::NormalBlock;
        case 'B':
            return OnBlockType::BoomBlock;
        case 'L':
            return OnBlockType::LayerBlock2;
        default:
            return OnBlockType::None;
    }
}

/// The enumeration member of a stored integer, or nothing when the value is not a member.
constexpr std::optional<OnBlockType> OnBlockTypeFromInt(int64_t v) {
    if (v < 0 || v > 3) return std::nullopt;
    return static_cast<OnBlockType>(v);
}

}  // namespace KQ::Logic
