#pragma once
// One orientation of a shape grid in the form the board's fit scan reads: a bit mask per row
// (bit x of rows[y] set: cell (x, y) of the grid is filled) and the grid's full size. The size
// counts empty border cells too, because a grid only fits where all of it lies on the board.
#include <cstdint>
#include <vector>

namespace KQ::Logic {

struct ShapeFootprint {
    using FlagGrid = std::vector<std::vector<bool>>;  // [column][row]

    /// Columns and rows of the grid (rows: the height of column 0).
    int width = 0;
    int height = 0;
    /// One mask per row; a column taller than column 0 adds rows below `height`.
    std::vector<std::uint64_t> rows;

    bool operator==(const ShapeFootprint&) const = default;

    /// Cells beyond column 63 are not recorded: such a grid is wider than any board.
    static ShapeFootprint FromFlagGrid(const FlagGrid& grid);
    /// The grid as it lies and turned right up to rotCount − 1 times (four turns at most, a
    /// fifth repeats the first), each orientation once.
    static std::vector<ShapeFootprint> Orientations(const FlagGrid& grid, int rotCount);
};

}  // namespace KQ::Logic
