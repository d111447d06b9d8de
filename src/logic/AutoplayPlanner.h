#pragma once
// The choice of the autoplay bot, on plain values only: given the board and the tray pieces in
// the orientation they lie in, every turn of every piece (a tap turns a piece a quarter turn
// clockwise) and every cell where it fits is tried, and the placement with the best score wins.
//
// The score prefers clears (more lines at once better), avoids holes (single empty cells and
// small pockets no piece reaches well), keeps the board low and compact (few blocks, a short
// border between empty and taken cells), and keeps room for the pieces still in the tray.
// The same input always gives the same choice: ties keep the first candidate in the order
// slot, turns, row, column.
#include <cstdint>
#include <optional>
#include <vector>

#include "logic/BoardState.h"
#include "types/IntVec2.h"

namespace KQ::Logic {

class AutoplayPlanner {
  public:
    using Grid = std::vector<std::vector<bool>>;  // [column][row], as Shape::GetCurrentFlags

    /// One tray piece as it lies now; an empty grid is an empty slot.
    struct Piece {
        int slot = 0;
        Grid cells;
    };

    struct Move {
        int slot = 0;
        /// Taps before the drag (0 to 3).
        int turns = 0;
        /// Board cell the top-left of the turned grid goes to.
        IntVec2 topLeft{};
        /// The grid after the turns.
        Grid cells;
        /// Lines the placement completes.
        int lines = 0;
        int64_t score = 0;
    };

    /// Every placement that fits, best first.
    static std::vector<Move> RankMoves(const BoardState& board, const std::vector<Piece>& tray);
    /// The best placement, or nothing when no piece fits in any turn.
    static std::optional<Move> Plan(const BoardState& board, const std::vector<Piece>& tray);

    /// The grid turned a quarter turn clockwise (what one tap does to a piece).
    static Grid TurnRight(const Grid& g);
    /// The score of a board after a placement and its clear (higher is better); `others` are
    /// the tray pieces still to be placed.
    static int64_t ScoreBoard(const BoardState& after, int lines, const std::vector<const Grid*>& others);

    // weights of the score
    static constexpr int64_t kLineValue = 1000;       // per line, times the line count
    static constexpr int64_t kSingleHole = 400;       // an empty cell with no empty neighbour
    static constexpr int64_t kSmallPocket = 150;      // per cell of an empty pocket of 2 or 3 cells
    static constexpr int64_t kBlock = 10;             // per block left on the board
    static constexpr int64_t kBorder = 6;             // per edge between an empty and a taken cell
    static constexpr int64_t kNoRoomForOther = 3000;  // a remaining tray piece that fits nowhere
};

}  // namespace KQ::Logic
