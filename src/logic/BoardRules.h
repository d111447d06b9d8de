#pragma once
// The rules of the board, on plain values only (a BoardState and numbers; no views, no engine):
// turning a drag position into target cells, fitting and landing a shape, full lines, the
// logical clear with its layer and boom rules, and the fit tests of the game-over check.
//
// Positions are in the board's own units: cell (x, y) is centred at (x0 + x*(w+m), y0 - y*(h+m)),
// the grid centred on the origin, row 0 on top (w, h the cell size, m the gap between cells).
// Shape grids are [column][row]; any element that tests true is a filled cell.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "logic/BoardState.h"
#include "logic/ClearResult.h"
#include "logic/ShapeFootprint.h"
#include "types/IntVec2.h"
#include "types/OnBlockType.h"

namespace KQ::Logic {

class BoardRules {
  public:
    using FlagGrid = std::vector<std::vector<bool>>;  // [column][row]

    // ---- geometry of a drag ----
    struct Geometry {
        IntVec2 boardSize{10, 10};
        /// Width and height of one cell.
        engine::Vec2 cellSize{96, 96};
        /// Gap between cells.
        float margin = 6;
    };
    /// How far a shape may hang beyond the half cell of a border cell.
    static constexpr float kBorderSlack = 50.f;

    static engine::Vec2 CellCentre(const Geometry& g, IntVec2 pos);
    /// Nearest cell to a point; ties keep the earlier cell in row-by-row order.
    static IntVec2 NearestCell(const Geometry& g, engine::Vec2 p);
    /// A point whose nearest cell is an inner cell is inside; near a border cell it must lie
    /// within half a cell plus kBorderSlack of that cell's centre on both axes.
    static bool IsInside(const Geometry& g, engine::Vec2 p, engine::Vec2 cellCentre, IntVec2 cell);
    /// Top-left target cell for a shape grid of shapeSize (width, height) centred on p: an odd
    /// side centres on the nearest cell, an even one covers it and the neighbour on p's side.
    static IntVec2 TargetTopLeft(IntVec2 shapeSize, engine::Vec2 p, engine::Vec2 cellCentre, IntVec2 cell);

    // ---- fit and landing ----
    /// Every filled cell of the grid, with its top-left on `topLeft`, is on the board, unlocked
    /// and empty.
    template <class Grid>
    static bool FitsAt(const BoardState& board, const Grid& shape, IntVec2 topLeft);
    /// Some filled cell of the grid meets a block or lies off the board (locks play no part).
    template <class Grid>
    static bool Overlaps(const BoardState& board, const Grid& shape, IntVec2 topLeft);

    /// One block of a landing shape.
    struct PlacedBlock {
        IntVec2 pos;
        OnBlockType kind = OnBlockType::NormalBlock;
        int32_t shapeID = 0;
    };
    /// Puts the blocks on the board when every one of them fits; otherwise changes nothing.
    static bool Land(BoardState& board, const std::vector<PlacedBlock>& blocks);

    // ---- fit search ----
    /// The taken cells, one mask per row: bit x of rows[y] is set when a block lies on (x, y).
    /// An empty locked cell is free.
    struct TakenRows {
        int width = 0;
        int height = 0;
        std::array<std::uint64_t, BoardState::kMaxSide> rows{};
    };
    static TakenRows GetTakenRows(const BoardState& board);
    /// The footprint lies wholly on the board somewhere without meeting a taken cell.
    static bool FitsSomewhere(const TakenRows& taken, const ShapeFootprint& shape);
    /// The same for any of the orientations.
    static bool FitsSomewhere(const TakenRows& taken, const std::vector<ShapeFootprint>& orientations);
    /// The grid fits somewhere as it lies or after up to rotCount − 1 right turns (0: never).
    static bool CanLand(const BoardState& board, const FlagGrid& shape, int rotCount);

    // ---- full lines ----
    /// Full columns (x) into `vertical`, full rows (y) into `horizontal`, both emptied first. A
    /// line is full when every cell holds a block; locks play no part.
    static void GetFullLines(const BoardState& board, std::vector<int>& vertical,
                             std::vector<int>& horizontal);
    /// The same with the cells of `alsoFilled` counted as holding a block (a preview).
    static void GetFullLines(const BoardState& board, const std::vector<IntVec2>& alsoFilled,
                             std::vector<int>& vertical, std::vector<int>& horizontal);

    // ---- the clear ----
    /// The logical clear of the given lines: the rows' cells (Width) then the columns' cells
    /// (Height) are hit once each, then the boom passes run until no boom is left waiting.
    static ClearResult ClearFullLines(BoardState& board, const std::vector<int>& horizontal,
                                      const std::vector<int>& vertical);
    /// Finds the full lines and clears them; a result without lines when none is full.
    static ClearResult CheckBoardFullLines(BoardState& board);
    /// One hit on one cell outside a line pass (cells off the board or empty are ignored); a boom
    /// block it reaches goes off at once, with any chain it starts. isDeleteForce removes the block
    /// whatever it is: a boom block does not go off, a layer block keeps no layer.
    static ClearResult DestroyBlock(BoardState& board, IntVec2 pos, BoomDir boomDir, bool isFirstBreak,
                                    bool isDeleteForce);

    // ---- game over ----
    /// Some tray grid fits as it lies (no turn).
    static bool AnyFitsAsItLies(const BoardState& board, const std::vector<FlagGrid>& tray);
    /// Tray grids that fit in at least one of their four quarter turns.
    static int CountFitInAnyTurn(const BoardState& board, const std::vector<FlagGrid>& tray);

    enum class GameOverVerdict : int32_t {
        Play = 0,       // some tray shape fits: the game goes on
        GameOver = 1,   // no tray shape fits, but some catalogue kind could: the revive may help
        ForcedEnd = 2,  // nothing could land at all
    };
    static GameOverVerdict JudgeGameOver(int fitShapeCount, bool catalogueCanLand);
};

template <class Grid>
bool BoardRules::FitsAt(const BoardState& board, const Grid& shape, IntVec2 topLeft) {
    for (size_t i = 0; i < shape.size(); ++i) {
        for (size_t j = 0; j < shape[i].size(); ++j) {
            if (!shape[i][j]) continue;
            const IntVec2 q = topLeft + IntVec2{static_cast<int>(i), static_cast<int>(j)};
            if (!board.IsOnBoard(q)) return false;
            const BoardState::Cell& cell = board.At(q);
            if (cell.locked || cell.HasBlock()) return false;
        }
    }
    return true;
}

template <class Grid>
bool BoardRules::Overlaps(const BoardState& board, const Grid& shape, IntVec2 topLeft) {
    for (size_t i = 0; i < shape.size(); ++i) {
        for (size_t j = 0; j < shape[i].size(); ++j) {
            if (!shape[i][j]) continue;
            const IntVec2 q = topLeft + IntVec2{static_cast<int>(i), static_cast<int>(j)};
            if (!board.IsOnBoard(q) || board.At(q).HasBlock()) return true;
        }
    }
    return false;
}

}  // namespace KQ::Logic
