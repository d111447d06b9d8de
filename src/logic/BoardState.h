#pragma once
// The board as a plain value: a width x height grid of cells, each with the kind of block lying
// on it, the layers that block still has, the shape id it came from (its colour) and the lock of
// the background cell. The rules (BoardRules) read and change it; the board's views follow it.
//
// Cells are IntVec2 (x = column from the left, y = row from the top).
#include <cstdint>
#include <vector>

#include "types/IntVec2.h"
#include "types/OnBlockType.h"
#include "types/SaveBlockData.h"

namespace KQ::Logic {

class BoardState {
  public:
    /// One cell of the board.
    struct Cell {
        OnBlockType kind = OnBlockType::None;
        /// Layers above the block itself: 1 for a fresh LayerBlock2, 0 for every other block.
        int32_t layers = 0;
        /// The kind of shape the block came from; an emptied cell keeps it, as the record does.
        int32_t shapeID = 0;
        /// A locked cell refuses shapes (only the tutorial locks cells). Locks are not saved.
        bool locked = false;

        bool HasBlock() const { return kind != OnBlockType::None; }
        bool operator==(const Cell&) const = default;
    };
    /// The saved form of the board, [x][y].
    using SaveBoardGrid = std::vector<std::vector<SaveBlockData>>;

    /// Widest and tallest board the rules handle (a row of cells is one 64-bit mask).
    static constexpr int kMaxSide = 64;

    /// A board of no cells.
    BoardState() = default;
    /// An empty, unlocked board; throws std::invalid_argument unless both sides are 1 to kMaxSide.
    BoardState(int width, int height);
    /// The board a saved record describes (no cell locked); throws std::invalid_argument when the
    /// record is not a rectangle of 1 to kMaxSide cells a side.
    static BoardState FromRecord(const SaveBoardGrid& record);
    /// Writes every cell into `record` (resized to the board): the kind it is saved as and its
    /// shape id.
    void WriteRecord(SaveBoardGrid& record) const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    IntVec2 Size() const { return {width_, height_}; }
    bool IsOnBoard(IntVec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }

    /// The cell at `p`, which must be on the board.
    const Cell& At(IntVec2 p) const { return cells_[Index(p)]; }
    Cell& At(IntVec2 p) { return cells_[Index(p)]; }
    /// True when a block lies on `p` (false off the board).
    bool HasBlock(IntVec2 p) const { return IsOnBoard(p) && At(p).HasBlock(); }

    /// Puts a fresh block of `kind` (its full layers) on `p`; the lock stays.
    void Put(IntVec2 p, OnBlockType kind, int32_t shapeID);
    /// Takes the block off `p`; shape id and lock stay.
    void Remove(IntVec2 p);
    void SetLocked(IntVec2 p, bool isLocked) { At(p).locked = isLocked; }
    void SetAllLocked(bool isLocked);

    /// True when no cell holds a block.
    bool IsClear() const;
    int BlockCount() const;

    /// Layers of a fresh block of `kind`.
    static int32_t FreshLayers(OnBlockType kind) { return kind == OnBlockType::LayerBlock2 ? 1 : 0; }

    bool operator==(const BoardState&) const = default;

  private:
    size_t Index(IntVec2 p) const { return static_cast<size_t>(p.x) * height_ + p.y; }

    int width_ = 0;
    int height_ = 0;
    std::vector<Cell> cells_;  // [x * height + y]
};

}  // namespace KQ::Logic
