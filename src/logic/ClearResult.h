#pragma once
// What one logical clear did to the board, in the order it happened: the full lines, every cell
// it emptied or stripped with what the cell held just before, and every boom explosion with the
// cells its sweep took. The board's break animation replays a clear from this alone, after the
// blocks themselves may have gone back to the pool.
#include <cstdint>
#include <vector>

#include "logic/BoardState.h"
#include "types/IntVec2.h"
#include "types/OnBlockType.h"

namespace KQ::Logic {

struct ClearResult {
    enum class Change : int32_t {
        Removed = 0,   // the block left the board
        Stripped = 1,  // a layer block lost a layer and stays (a plain block once no layer is left)
        Exploded = 2,  // a boom block went off and left the board (its own cell)
    };

    /// One cell the clear changed.
    struct Cell {
        IntVec2 pos;
        /// The cell just before this change (a layer block hit twice shows up twice: first as
        /// the layer block that was stripped, then as the plain block that was removed).
        BoardState::Cell was;
        Change change = Change::Removed;
        /// The line the hit ran along: Width a row, Height a column. For Exploded, the way the boom
        /// went off (Width: it swept its column; Height: its row; Both: both).
        BoomDir boomDir = BoomDir::Width;
        /// 0 for the line pass, n for the n-th boom pass.
        int pass = 0;
        /// Index in `booms` of the explosion that made the change (for Exploded, the boom's own);
        /// -1 for the line pass and for a single forced removal.
        int boom = -1;

        bool operator==(const Cell&) const = default;
    };

    /// One boom block going off.
    struct Boom {
        IntVec2 pos;
        int32_t shapeID = 0;
        /// Width: it swept its column; Height: its row; Both (hit both ways in one pass): both.
        BoomDir boomDir = BoomDir::Width;
        /// The boom pass it went off in, from 1.
        int pass = 1;
        /// Index in `cells` of its own removal (Exploded); its sweep took the cells that follow:
        /// cells[cell + 1 .. cell + cellCount].
        int cell = 0;
        int cellCount = 0;

        bool operator==(const Boom&) const = default;
    };

    /// Full rows (y) from the top, then full columns (x) from the left, as found before the clear.
    std::vector<int> horizontalLines;
    std::vector<int> verticalLines;
    /// Every change, in the order the clear made it: the rows' cells, the columns' cells, then
    /// pass by pass each boom followed by what its sweep took.
    std::vector<Cell> cells;
    /// The explosions in the order they went off (their passes never decrease).
    std::vector<Boom> booms;
    /// Cells of booms hit both ways in one pass, once per extra hit.
    std::vector<IntVec2> crossBoomPosList;
    /// Booms that went off.
    int specialBlockCount = 0;

    /// Full rows plus full columns.
    int LineCount() const { return static_cast<int>(horizontalLines.size() + verticalLines.size()); }
    /// Number of boom passes (0 when nothing exploded).
    int PassCount() const { return booms.empty() ? 0 : booms.back().pass; }
    bool operator==(const ClearResult&) const = default;
};

}  // namespace KQ::Logic
