#pragma once
// Boards written and read as rows of text, row 0 first, one character per column: '.' empty,
// 'N' normal, 'B' boom, 'L' layer (its layer still on), '#' an empty locked cell.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "logic/BoardState.h"
#include "types/OnBlockType.h"

namespace KQ::Logic::Test {

using Rows = std::vector<std::string>;

inline const Rows kEmptyRows(10, "..........");

inline OnBlockType KindOf(char c) {
    return OnBlockTypeOfLetter(c);
}

inline char Letter(OnBlockType t) {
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

/// A 10 x 10 board from text; every block has shape id `shapeID`.
inline BoardState BoardFromRows(const Rows& rows, int shapeID = 1) {
    BoardState board(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const char c = rows[y][x];
            if (c == '#') board.SetLocked({x, y}, true);
            if (KindOf(c) != OnBlockType::None) board.Put({x, y}, KindOf(c), shapeID);
        }
    return board;
}

/// The board as text (a stripped layer block reads 'N': that is what it is now).
inline Rows RowsOf(const BoardState& board) {
    Rows rows(board.Height(), std::string(board.Width(), '.'));
    for (int y = 0; y < board.Height(); ++y)
        for (int x = 0; x < board.Width(); ++x) {
            const BoardState::Cell& c = board.At({x, y});
            rows[y][x] = !c.HasBlock() && c.locked ? '#' : Letter(c.kind);
        }
    return rows;
}

/// A saved record as text (locks are not saved).
inline Rows RowsOfRecord(const BoardState::SaveBoardGrid& record) {
    Rows rows(record.empty() ? 0 : record[0].size(), std::string(record.size(), '.'));
    for (size_t x = 0; x < record.size(); ++x)
        for (size_t y = 0; y < record[x].size(); ++y) rows[y][x] = Letter(record[x][y].onBlockType);
    return rows;
}

inline Rows WithoutLocks(Rows rows) {
    for (auto& r : rows)
        for (auto& c : r)
            if (c == '#') c = '.';
    return rows;
}

/// An empty board with the given rows written in.
inline Rows BoardRows(std::initializer_list<std::pair<int, const char*>> rows) {
    Rows b = kEmptyRows;
    for (auto& [y, text] : rows) b[y] = text;
    return b;
}

/// Column x written top to bottom; '-' keeps the cell as it is.
inline Rows WithColumn(Rows b, int x, const char* text) {
    for (int y = 0; y < 10; ++y)
        if (text[y] != '-') b[y][x] = text[y];
    return b;
}

}  // namespace KQ::Logic::Test
