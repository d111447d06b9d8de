/*
 * Builds a board from two sides or from a saved record, writes it back to a record, and places,
 * removes and counts blocks. Both ways of building reject a bad side before cells are allocated. A
 * block's layers are derived from its kind when it is placed or loaded, and kind None alone marks
 * a cell as empty.
 */
#include "logic/BoardState.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace KQ::Logic {

namespace {
void CheckSides(int width, int height) {
    if (width < 1 || height < 1 || width > BoardState::kMaxSide || height > BoardState::kMaxSide)
        throw std::invalid_argument("BoardState: a board is 1 to " + std::to_string(BoardState::kMaxSide) +
                                    " cells a side, not " + std::to_string(width) + " x " +
                                    std::to_string(height));
}
}  // namespace

BoardState::BoardState(int width, int height) : width_(width), height_(height) {
    // Must come before the product below: a negative side cast to size_t would ask for an enormous
    // vector. An 8 x 10 board gets 80 cells.
    CheckSides(width, height);
    cells_.assign(static_cast<size_t>(width) * height, Cell{});
}

BoardState BoardState::FromRecord(const SaveBoardGrid& record) {
    const int width = static_cast<int>(record.size());
    // An empty record gives 0 x 0, which CheckSides refuses, so record[0] is not read when there
    // is no column.
    const int height = record.empty() ? 0 : static_cast<int>(record[0].size());
    CheckSides(width, height);
    if (std::any_of(record.begin(), record.end(),
                    [height](const auto& column) { return static_cast<int>(column.size()) != height; }))
        throw std::invalid_argument("BoardState: the saved board is not a rectangle");
    BoardState state(width, height);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const SaveBlockData& saved = record[x][y];
            Cell& cell = state.At({x, y});
            cell.kind = saved.onBlockType;
            // The layer count is not read from the record: a LayerBlock2 comes back with 1 layer,
            // every other kind with 0.
            cell.layers = FreshLayers(saved.onBlockType);
            cell.shapeID = saved.shapeID;
        }
    }
    return state;
}

void BoardState::WriteRecord(SaveBoardGrid& record) const {
    // Resizes only on a mismatch, so a record that already fits is overwritten in place. Layers
    // and locks are not written.
    if (record.size() != static_cast<size_t>(width_)) record.resize(static_cast<size_t>(width_));
    for (int x = 0; x < width_; ++x) {
        auto& column = record[x];
        if (column.size() != static_cast<size_t>(height_)) column.resize(static_cast<size_t>(height_));
        for (int y = 0; y < height_; ++y) {
            const Cell& cell = At({x, y});
            column[y] = {cell.kind, cell.shapeID};
        }
    }
}

void BoardState::Put(IntVec2 p, OnBlockType kind, int32_t shapeID) {
    Cell& cell = At(p);
    cell.kind = kind;
    cell.layers = FreshLayers(kind);
    cell.shapeID = shapeID;
}

void BoardState::Remove(IntVec2 p) {
    Cell& cell = At(p);
    cell.kind = OnBlockType::None;
    // Cleared along with the kind because operator== compares every field: a leftover layer would
    // make two emptied cells unequal.
    cell.layers = 0;
}

void BoardState::SetAllLocked(bool isLocked) {
    for (Cell& cell : cells_) cell.locked = isLocked;
}

bool BoardState::IsClear() const {
    return std::none_of(cells_.begin(), cells_.end(), [](const Cell& c) { return c.HasBlock(); });
}

int BoardState::BlockCount() const {
    return static_cast<int>(
        std::count_if(cells_.begin(), cells_.end(), [](const Cell& c) { return c.HasBlock(); }));
}

}  // namespace KQ::Logic
