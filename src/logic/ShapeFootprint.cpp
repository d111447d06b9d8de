/*
 * Packs a shape grid into row masks, so that the tray can prepare each kind's orientations once
 * and test them against the board cheaply.
 */
#include "logic/ShapeFootprint.h"

#include <algorithm>

#include "lib/GameUtil.h"

namespace KQ::Logic {

ShapeFootprint ShapeFootprint::FromFlagGrid(const FlagGrid& grid) {
    ShapeFootprint fp;
    fp.width = static_cast<int>(grid.size());
    fp.height = grid.empty() ? 0 : static_cast<int>(grid[0].size());
    size_t tallest = 0;
    for (const auto& column : grid) tallest = std::max(tallest, column.size());
    fp.rows.assign(tallest, 0);
    // Stops at column 63 because shifting a 64-bit value by 64 or more is undefined.
    for (size_t x = 0; x < grid.size() && x < 64; ++x)
        for (size_t y = 0; y < grid[x].size(); ++y)
            if (grid[x][y]) fp.rows[y] |= std::uint64_t{1} << x;
    return fp;
}

std::vector<ShapeFootprint> ShapeFootprint::Orientations(const FlagGrid& grid, int rotCount) {
    std::vector<ShapeFootprint> out;
    FlagGrid turned = grid;
    const int turns = std::min(rotCount, 4);
    for (int r = 0; r < turns; ++r) {
        ShapeFootprint fp = FromFlagGrid(turned);
        // Equal masks are dropped: with a rotCount of 4, a 2x2 square gives one footprint and a
        // 1x3 bar two.
        if (std::find(out.begin(), out.end(), fp) == out.end()) out.push_back(std::move(fp));
        if (r + 1 < turns) turned = KQ::Util::GameUtil::RotateToRightArray(turned);
    }
    return out;
}

}  // namespace KQ::Logic
