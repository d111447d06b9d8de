#include <gtest/gtest.h>

#include <stdexcept>

#include "logic/BoardState.h"
#include "logic/BoardText.h"

namespace KQ::Logic::Test {
namespace {

TEST(BoardStateTest, RecordRoundTripKeepsKindsAndTheShapeIdOfEmptiedCells) {
    BoardState::SaveBoardGrid record(10, std::vector<SaveBlockData>(10));
    record[0][0] = {OnBlockType::NormalBlock, 4};
    record[3][1] = {OnBlockType::BoomBlock, 7};
    record[9][9] = {OnBlockType::LayerBlock2, 2};
    record[5][5] = {OnBlockType::None, 11};  // an emptied cell keeps its old colour in the record

    const BoardState board = BoardState::FromRecord(record);
    EXPECT_EQ(board.At({9, 9}).layers, 1);  // a saved layer block comes back with its layer
    EXPECT_EQ(board.At({3, 1}).layers, 0);
    EXPECT_EQ(board.BlockCount(), 3);
    EXPECT_FALSE(board.At({0, 0}).locked);
    BoardState::SaveBoardGrid back;
    board.WriteRecord(back);
    EXPECT_EQ(back, record);

    // Emptying a cell keeps its shape id and its lock; the record says None.
    BoardState changed = board;
    changed.SetLocked({0, 0}, true);
    changed.Remove({0, 0});
    EXPECT_EQ(changed.At({0, 0}), (BoardState::Cell{OnBlockType::None, 0, 4, true}));
    changed.WriteRecord(back);
    EXPECT_EQ(back[0][0], (SaveBlockData{OnBlockType::None, 4}));
    // A stripped layer block is saved as what it is now, a plain block of its saved colour.
    changed.At({9, 9}) = {OnBlockType::NormalBlock, 0, 2, false};
    changed.WriteRecord(back);
    EXPECT_EQ(back[9][9], (SaveBlockData{OnBlockType::NormalBlock, 2}));
}

TEST(BoardStateTest, SizesOutsideOneToSixtyFourAndRaggedRecordsAreRefused) {
    EXPECT_THROW(BoardState(0, 10), std::invalid_argument);
    EXPECT_THROW(BoardState(10, 65), std::invalid_argument);
    EXPECT_NO_THROW(BoardState(64, 1));
    BoardState::SaveBoardGrid ragged(10, std::vector<SaveBlockData>(10));
    ragged[4].resize(9);
    EXPECT_THROW(BoardState::FromRecord(ragged), std::invalid_argument);
    EXPECT_THROW(BoardState::FromRecord({}), std::invalid_argument);
    const BoardState wide =
        BoardState::FromRecord(BoardState::SaveBoardGrid(12, std::vector<SaveBlockData>(7)));
    EXPECT_EQ(wide.Size(), (IntVec2{12, 7}));
    EXPECT_TRUE(wide.IsOnBoard({11, 6}));
    EXPECT_FALSE(wide.IsOnBoard({6, 11}));
    EXPECT_FALSE(wide.HasBlock({-1, 0}));
}

TEST(BoardStateTest, TextRowsGoToColumnAndRow) {
    Rows rows = kEmptyRows;
    rows[2][7] = 'L';
    rows[0][1] = '#';
    const BoardState board = BoardFromRows(rows, 5);
    EXPECT_EQ(board.At({7, 2}), (BoardState::Cell{OnBlockType::LayerBlock2, 1, 5, false}));
    EXPECT_TRUE(board.At({1, 0}).locked);
    EXPECT_FALSE(board.HasBlock({2, 7}));
    EXPECT_EQ(RowsOf(board), rows);
    EXPECT_FALSE(board.IsClear());
    EXPECT_TRUE(BoardFromRows(WithoutLocks(rows)) != board);
}

}  // namespace
}  // namespace KQ::Logic::Test
