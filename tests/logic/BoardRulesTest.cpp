/*
 * Checks the rules of the block board: where a dragged shape aims, whether it may land, which
 * lines are full, what a clear removes and when the game is over. The clearing tests write a board
 * as text, drop a piece with Land, then call CheckBoardFullLines, which changes the board in place
 * and returns a ClearResult; the board and that result are compared with what is expected. Landing
 * and clearing are separate steps, so a full line stays until the clear is asked for. Cells are
 * (column, row) with row 0 on top, while positions in units have y growing upward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logic/BoardRules.h"
#include "logic/BoardText.h"

namespace KQ::Logic::Test {
namespace {

using Change = ClearResult::Change;
using FlagGrid = BoardRules::FlagGrid;

// A shape's blocks from rows ('#' a plain block, 'L' a layer block) with the top-left on `t`, in
// landing order (rows from the top, columns from the left).
std::vector<BoardRules::PlacedBlock> Piece(const Rows& shape, IntVec2 t, int shapeID) {
    std::vector<BoardRules::PlacedBlock> blocks;
    // The column is added to x and the row to y: "#L" at (2, 8) gives a plain block at (2, 8) and
    // a layer block at (3, 8).
    for (size_t r = 0; r < shape.size(); ++r)
        for (size_t c = 0; c < shape[r].size(); ++c)
            if (shape[r][c] != '.')
                blocks.push_back({t + IntVec2{static_cast<int>(c), static_cast<int>(r)},
                                  shape[r][c] == 'L' ? OnBlockType::LayerBlock2 : OnBlockType::NormalBlock,
                                  shapeID});
    return blocks;
}

// A grid of flags [column][row] from rows of '#'.
FlagGrid Flags(const Rows& rows) {
    // Sized by the first row, so there must be at least one row and no later row may be longer.
    // The indices are swapped on the way: text is [row][column], the grid [column][row].
    FlagGrid g(rows[0].size(), std::vector<bool>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) g[c][r] = rows[r][c] == '#';
    return g;
}

// ---------------------------------------------------------------- geometry of a drag

const BoardRules::Geometry kGeometry{};  // 10 x 10 cells of 96 units, 6 apart: pitch 102

// The outermost centres lie half of (count - 1) pitches from the origin: 9 * 102 / 2 = 459. The
// wide board has different pitches per axis, 42 and 22, giving 11 * 42 / 2 = 231 and 2 * 22 / 2 =
// 22, so mixing up the axes would show.
TEST(BoardRulesTest, CellCentresAreCentredOnTheOriginRowZeroOnTop) {
    EXPECT_EQ(BoardRules::CellCentre(kGeometry, {0, 0}), (engine::Vec2{-459, 459}));
    EXPECT_EQ(BoardRules::CellCentre(kGeometry, {9, 9}), (engine::Vec2{459, -459}));
    const BoardRules::Geometry wide{{12, 3}, {40, 20}, 2};
    EXPECT_EQ(BoardRules::CellCentre(wide, {0, 0}), (engine::Vec2{-231, 22}));
    EXPECT_EQ(BoardRules::CellCentre(wide, {11, 2}), (engine::Vec2{231, -22}));
}

// An even size has no middle cell, so the side of the cell centre on which the shape's centre lies
// decides. A tie goes right and up: 4x4 exactly on (4, 4) covers columns 3 to 6 and rows 2 to 5,
// hence the top-left (3, 2).
TEST(BoardRulesTest, TargetCellOfEvenAndOddShapes) {
    const IntVec2 c{4, 4};
    const engine::Vec2 cp = BoardRules::CellCentre(kGeometry, c);
    struct Case {
        IntVec2 size;
        engine::Vec2 offset;
        IntVec2 expect;
    } cases[] = {
        {{2, 1}, {0, 0}, {4, 4}},     // 2 wide on the centre: that cell and the one to its right
        {{2, 1}, {-1, 0}, {3, 4}},    // left of the centre: the one to its left
        {{1, 2}, {0, 0}, {4, 3}},     // 2 high on the centre: that cell and the one above it
        {{1, 2}, {0, -1}, {4, 4}},    // below the centre: the one below
        {{3, 3}, {20, -20}, {3, 3}},  // odd sizes centre on the nearest cell
        {{4, 4}, {0, 0}, {3, 2}},
    };
    for (const Case& k : cases)
        EXPECT_EQ(BoardRules::TargetTopLeft(k.size, cp + k.offset, cp, c), k.expect)
            << k.size.x << "x" << k.size.y << " offset " << k.offset.x << "," << k.offset.y;
}

// The limit is exclusive: 48 + 49 = 97 units from a border cell's centre is still inside, 98 is
// outside. It applies only towards the edges the cell touches.
TEST(BoardRulesTest, BorderCellsAllowFiftyUnitsBeyondTheHalfCell) {
    const float half = 48;
    struct Case {
        IntVec2 cell;
        engine::Vec2 offset;
        bool inside;
    } cases[] = {
        {{0, 4}, {-(half + 49), 0}, true}, {{0, 4}, {-(half + 50), 0}, false},
        {{4, 0}, {0, half + 49}, true},    {{4, 0}, {0, half + 50}, false},
        {{9, 9}, {half + 50, 0}, false},   {{9, 9}, {0, -(half + 49)}, true},
        {{4, 4}, {half + 200, 0}, true},  // inner cells are always inside
    };
    for (const Case& k : cases) {
        const engine::Vec2 cp = BoardRules::CellCentre(kGeometry, k.cell);
        EXPECT_EQ(BoardRules::IsInside(kGeometry, cp + k.offset, cp, k.cell), k.inside)
            << k.cell.ToString() << k.offset.x << "," << k.offset.y;
    }
}

// The midpoint between two centres is 51 units from both, and the lower column or row wins. At 52
// units the next cell is nearer. Points far off the board still give a cell, the closest corner
// here.
TEST(BoardRulesTest, NearestCellTiesKeepTheEarlierCell) {
    const engine::Vec2 a = BoardRules::CellCentre(kGeometry, {3, 5});
    const engine::Vec2 right = BoardRules::CellCentre(kGeometry, {4, 5});
    const engine::Vec2 below = BoardRules::CellCentre(kGeometry, {3, 6});
    EXPECT_EQ(BoardRules::NearestCell(kGeometry, (a + right) * 0.5f), (IntVec2{3, 5}));
    EXPECT_EQ(BoardRules::NearestCell(kGeometry, (a + below) * 0.5f), (IntVec2{3, 5}));
    EXPECT_EQ(BoardRules::NearestCell(kGeometry, a + engine::Vec2{52, 0}), (IntVec2{4, 5}));
    EXPECT_EQ(BoardRules::NearestCell(kGeometry, {5000, -5000}), (IntVec2{9, 9}));
    EXPECT_EQ(BoardRules::NearestCell(kGeometry, {-5000, 5000}), (IntVec2{0, 0}));
}

// ---------------------------------------------------------------- fit and landing

TEST(BoardRulesTest, FitNeedsFreeUnlockedCellsOnTheBoardWhileOverlapSeesBlocksOnly) {
    // A two-cell bar is tried against one block at (4, 4) and one locked empty cell at (6, 6).
    // Hanging over an edge counts as an overlap, so Overlaps is not simply the reverse of FitsAt:
    // at (5, 6) both are false.
    Rows rows = kEmptyRows;
    rows[4] = "....N.....";
    rows[6] = "......#...";
    const BoardState board = BoardFromRows(rows);
    const FlagGrid bar2 = Flags({"##"});
    struct Case {
        IntVec2 t;
        bool fits, overlaps;
    } cases[] = {
        {{0, 0}, true, false},  {{3, 4}, false, true},   // meets the block
        {{5, 6}, false, false},                          // a locked empty cell: no fit, no overlap
        {{9, 0}, false, true},  {{-1, 2}, false, true},  // hanging over an edge
        {{8, 9}, true, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(BoardRules::FitsAt(board, bar2, k.t), k.fits) << k.t.ToString();
        EXPECT_EQ(BoardRules::Overlaps(board, bar2, k.t), k.overlaps) << k.t.ToString();
    }
    // Empty cells of the grid need no room.
    EXPECT_TRUE(BoardRules::FitsAt(board, Flags({"##", "#."}), {3, 3}));
}

TEST(BoardRulesTest, LandingIsAllOrNothing) {
    Rows rows = kEmptyRows;
    rows[4] = "....N.....";
    rows[6] = "......#...";
    const BoardState before = BoardFromRows(rows);
    // Refused in turn: a block in the way, a locked cell, a cell beyond the right edge, and a
    // piece that names (1, 1) twice. The first three have a first cell that is free, so a landing
    // that wrote block by block would leave it behind.
    for (const auto& refused :
         {Piece({"##"}, {3, 4}, 2), Piece({"##"}, {5, 6}, 2), Piece({"##"}, {9, 0}, 2),
          std::vector<BoardRules::PlacedBlock>{{{1, 1}, OnBlockType::NormalBlock, 2},
                                               {{1, 1}, OnBlockType::NormalBlock, 2}}}) {
        // Each piece gets its own copy, so a block wrongly left by one refusal can't affect the
        // next.
        BoardState board = before;
        EXPECT_FALSE(BoardRules::Land(board, refused));
        EXPECT_EQ(board, before);
    }
    BoardState board = before;
    ASSERT_TRUE(BoardRules::Land(board, Piece({"#L"}, {2, 8}, 7)));
    EXPECT_EQ(board.At({2, 8}), (BoardState::Cell{OnBlockType::NormalBlock, 0, 7, false}));
    // A landed layer block starts with one layer, and both blocks take the shape's ID, 7, as their
    // colour.
    EXPECT_EQ(board.At({3, 8}), (BoardState::Cell{OnBlockType::LayerBlock2, 1, 7, false}));
}

// ---------------------------------------------------------------- full lines

TEST(BoardRulesTest, FullLinesCountPreviewCellsAndIgnoreLocks) {
    Rows rows = kEmptyRows;
    rows[3] = "NNNNN.NNNN";
    for (int y = 0; y < 10; ++y)
        if (y != 3) rows[y][5] = 'N';
    rows[9] = "NNNNNNNNNN";
    rows[0][0] = '#';
    const BoardState board = BoardFromRows(rows);
    // Filled with 42 to show that old contents of the output lists are dropped, not added to.
    std::vector<int> vertical{42}, horizontal{42};
    BoardRules::GetFullLines(board, vertical, horizontal);
    EXPECT_TRUE(vertical.empty());
    EXPECT_EQ(horizontal, std::vector<int>{9});
    BoardRules::GetFullLines(board, {{5, 3}}, vertical, horizontal);
    EXPECT_EQ(vertical, std::vector<int>{5});
    EXPECT_EQ(horizontal, (std::vector<int>{3, 9}));
    // a preview cell already taken counts once
    BoardRules::GetFullLines(board, {{4, 3}}, vertical, horizontal);
    // Row 3 has nine blocks. Counting the preview at (4, 3) on top of the block already there
    // would make ten and wrongly report the row as full.
    EXPECT_EQ(horizontal, std::vector<int>{9});
}

// ---------------------------------------------------------------- the clear

struct ClearCase {
    const char* name;
    Rows before;
    Rows shape;
    IntVec2 target;
    // Locks are still drawn here as '#', because a clear leaves them in place.
    Rows after;
    // Numbers of full rows, full columns, booms that went off, and booms that stood where a full
    // row meets a full column. Lines swept by a boom do not count as full.
    int rows, cols, booms, crossBooms;
};

// In a column text '-' keeps the cell that the row text gave. A boom sweeps across the direction
// it was reached in: from a full row along its column, from a full column along its row. In the
// "layer stripped by its row" case rows 3 and 7 fill, row 3 turns the layer block at (5, 3) into a
// plain one, and the boom at (5, 7) then sweeps column 5 and removes it. A layer block at a
// crossing is hit by the lines only once, so it survives as a plain block.
const ClearCase kClearCases[] = {
    {"no full line",
     BoardRows({{9, "NNN......."}}),
     {"#"},
     {3, 9},
     BoardRows({{9, "NNNN......"}}),
     0,
     0,
     0,
     0},
    {"row and column cross",
     WithColumn(BoardRows({{3, "NNNNN.NNNN"}, {8, "N........."}}), 5, "NNN-NNNNNN"),
     {"#"},
     {5, 3},
     BoardRows({{8, "N........."}}),
     1,
     1,
     0,
     0},
    {"two rows at once",
     BoardRows({{0, ".NNNNNNNNN"}, {1, ".NNNNNNNNN"}, {2, "N........."}}),
     {"#", "#"},
     {0, 0},
     BoardRows({{2, "N........."}}),
     2,
     0,
     0,
     0},
    {"a row of locked empty cells is no full line",
     BoardRows({{0, ".NNNNNNNNN"}, {5, "##########"}}),
     {"#"},
     {0, 0},
     BoardRows({{5, "##########"}}),
     1,
     0,
     0,
     0},
    {"layer at a crossing loses one layer",
     WithColumn(BoardRows({{3, "NNNN.LNNNN"}}), 5, "NNN-.NNNNN"),
     {"#.", ".#"},
     {4, 3},
     BoardRows({{3, ".....N...."}}),
     1,
     1,
     0,
     0},
    {"a landed layer block in its full row loses its layer",
     BoardRows({{9, "NNNNNNNNN."}}),
     {"L"},
     {9, 9},
     BoardRows({{9, ".........N"}}),
     1,
     0,
     0,
     0},
    {"layer stripped by its row, destroyed by a boom sweep of its column",
     WithColumn(BoardRows({{3, ".NNNNLNNNN"}, {7, ".NNNNBNNNN"}}), 5, "N--------N"),
     {"#", ".", ".", ".", "#"},
     {0, 3},
     kEmptyRows,
     2,
     0,
     1,
     0},
    {"boom at a crossing counts once",
     WithColumn(BoardRows({{3, "NNNN.BNNNN"}, {6, "N........N"}}), 5, "NNN-.NNNNN"),
     {"#.", ".#"},
     {4, 3},
     BoardRows({{6, "N........N"}}),
     1,
     1,
     1,
     1},
    {"boom in a full row sweeps its column",
     WithColumn(BoardRows({{0, ".NNBNNNNNN"}}), 3, "-NN.NN..NN"),
     {"#"},
     {0, 0},
     kEmptyRows,
     1,
     0,
     1,
     0},
    {"boom in a full column sweeps its row",
     WithColumn(BoardRows({{4, "N..N.N...N"}}), 6, ".NNNBNNNNN"),
     {"#"},
     {6, 0},
     kEmptyRows,
     0,
     1,
     1,
     0},
    {"chain: a swept boom explodes across the sweep",
     WithColumn(BoardRows({{3, ".NBNNNNNNN"}, {8, "N.B....N.N"}}), 2, "NN.-N.NN-N"),
     {"#"},
     {0, 3},
     kEmptyRows,
     1,
     0,
     2,
     0},
    {"layer hit by two sweeps is destroyed",
     WithColumn(WithColumn(BoardRows({{0, ".NNNBNNNNB"}, {5, "N...L...N."}}), 4, "-N.N-N..N."), 9,
                "-..NNB.N.."),
     {"#"},
     {0, 0},
     kEmptyRows,
     1,
     0,
     3,
     0},
};

// Found by GoogleTest through the argument's namespace, so a failing case is shown by name and not
// as raw bytes.
void PrintTo(const ClearCase& k, std::ostream* os) {
    *os << k.name;
}

class BoardRulesClearTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(BoardRulesClearTest, BoardAfterTheDrop) {
    const ClearCase& k = GetParam();
    BoardState board = BoardFromRows(k.before);
    // Must succeed before anything else is checked: a refused piece changes nothing, and the later
    // comparisons would then say nothing about clearing.
    ASSERT_TRUE(BoardRules::Land(board, Piece(k.shape, k.target, 3))) << k.name;
    const ClearResult r = BoardRules::CheckBoardFullLines(board);
    EXPECT_EQ(RowsOf(board), k.after) << k.name;
    BoardState::SaveBoardGrid record;
    board.WriteRecord(record);
    // The saved record carries no locks, so they are taken out of the expected rows before
    // comparing.
    EXPECT_EQ(RowsOfRecord(record), WithoutLocks(k.after)) << k.name;
    EXPECT_EQ(static_cast<int>(r.horizontalLines.size()), k.rows) << k.name;
    EXPECT_EQ(static_cast<int>(r.verticalLines.size()), k.cols) << k.name;
    EXPECT_EQ(r.specialBlockCount, k.booms) << k.name;
    EXPECT_EQ(static_cast<int>(r.booms.size()), k.booms) << k.name;
    EXPECT_EQ(static_cast<int>(r.crossBoomPosList.size()), k.crossBooms) << k.name;
    EXPECT_EQ(board.IsClear(), WithoutLocks(k.after) == kEmptyRows) << k.name;
    // Every block that left the board is listed once, with what it was.
    const BoardState before = [&] {
        BoardState b = BoardFromRows(k.before);
        BoardRules::Land(b, Piece(k.shape, k.target, 3));
        return b;
    }();
    int gone = 0;
    for (const ClearResult::Cell& c : r.cells) {
        // A stripped layer block is still on the board, so it must not be counted as gone.
        if (c.change == Change::Stripped) continue;
        ++gone;
        EXPECT_FALSE(board.HasBlock(c.pos)) << k.name << c.pos.ToString();
        EXPECT_TRUE(before.HasBlock(c.pos)) << k.name << c.pos.ToString();
    }
    // Together with the two checks in the loop this catches both a missing entry and a block
    // listed twice, as either would make the count differ from the drop in blocks.
    EXPECT_EQ(gone, before.BlockCount() - board.BlockCount()) << k.name;
}

// Without a name generator the cases are numbered by position, so inserting one in the middle of
// the table shifts the test names after it.
INSTANTIATE_TEST_SUITE_P(Table, BoardRulesClearTest, ::testing::ValuesIn(kClearCases));

// One expected change: cell, change, direction, pass, explosion.
struct Step {
    IntVec2 pos;
    Change change;
    BoomDir dir;
    // Pass 0 is the clearing of the full lines, with -1 for no explosion. Explosions start at pass
    // 1, and `boom` is then the index into the result's list of booms.
    int pass, boom;
};

// Leaves out what each cell held before; the tests that care check that field on its own.
std::vector<Step> Steps(const ClearResult& r) {
    std::vector<Step> out;
    for (const ClearResult::Cell& c : r.cells) out.push_back({c.pos, c.change, c.boomDir, c.pass, c.boom});
    return out;
}

// Needed to compare whole vectors of steps, which makes the order of the changes part of the
// check.
bool operator==(const Step& a, const Step& b) {
    return a.pos == b.pos && a.change == b.change && a.dir == b.dir && a.pass == b.pass && a.boom == b.boom;
}

void PrintTo(const Step& s, std::ostream* os) {
    *os << s.pos.ToString() << "change " << static_cast<int>(s.change) << " dir " << static_cast<int>(s.dir)
        << " pass " << s.pass << " boom " << s.boom;
}

TEST(BoardRulesTest, ClearResultListsLinesCellsAndBoomPassesInOrder) {
    // Row 3 fills; its boom (2, 3) sweeps column 2 and reaches the boom (2, 8), which sweeps row 8.
    BoardState board =
        BoardFromRows(WithColumn(BoardRows({{3, ".NBNNNNNNN"}, {8, "N.B....N.N"}}), 2, "NN.-N.NN-N"), 6);
    ASSERT_TRUE(BoardRules::Land(board, Piece({"#"}, {0, 3}, 3)));
    const ClearResult r = BoardRules::CheckBoardFullLines(board);

    EXPECT_EQ(r.horizontalLines, std::vector<int>{3});
    EXPECT_TRUE(r.verticalLines.empty());
    const auto W = BoomDir::Width, H = BoomDir::Height;
    std::vector<Step> expected;
    // Column 2 is missing because a boom in a full row isn't removed with the line: it is listed
    // when it goes off, in pass 1.
    for (int x : {0, 1, 3, 4, 5, 6, 7, 8, 9}) expected.push_back({{x, 3}, Change::Removed, W, 0, -1});
    expected.push_back({{2, 3}, Change::Exploded, W, 1, 0});
    // A sweep moves outward from the boom, at each distance the larger index first: from row 3
    // that is 4, then 1, 6, 0, 7 and 9. Rows 2 and 5 are empty and give no entry, and row 8 holds
    // the second boom, which waits for its own pass.
    for (int y : {4, 1, 6, 0, 7, 9}) expected.push_back({{2, y}, Change::Removed, H, 1, 0});
    expected.push_back({{2, 8}, Change::Exploded, H, 2, 1});
    for (int x : {0, 7, 9}) expected.push_back({{x, 8}, Change::Removed, W, 2, 1});
    EXPECT_EQ(Steps(r), expected);

    ASSERT_EQ(r.booms.size(), 2u);
    // The last two numbers are the index of the boom's own entry among the cells and how many
    // cells its sweep took. Nine line cells come first, so the first boom is at 9 with 6 cells,
    // and the second at 9 + 1 + 6 = 16 with 3. The boom itself isn't part of its count.
    EXPECT_EQ(r.booms[0], (ClearResult::Boom{{2, 3}, 6, W, 1, 9, 6}));
    EXPECT_EQ(r.booms[1], (ClearResult::Boom{{2, 8}, 6, H, 2, 16, 3}));
    EXPECT_EQ(r.PassCount(), 2);
    EXPECT_EQ(r.LineCount(), 1);
    // What each cell was: the landed block keeps the shape's colour.
    EXPECT_EQ(r.cells[0].was, (BoardState::Cell{OnBlockType::NormalBlock, 0, 3, false}));
    EXPECT_EQ(r.cells[9].was.kind, OnBlockType::BoomBlock);
    EXPECT_TRUE(board.IsClear());
}

// One cell may appear twice in the list, so a reader must not treat positions as unique. Each
// entry tells what the cell held just before that change: first a layer block, then the plain
// block it became. The colour, 6, is kept through both.
TEST(BoardRulesTest, LayerStrippedByTheLinePassIsListedAgainWhenASweepTakesIt) {
    BoardState board =
        BoardFromRows(WithColumn(BoardRows({{3, ".NNNNLNNNN"}, {7, ".NNNNBNNNN"}}), 5, "N--------N"), 6);
    ASSERT_TRUE(BoardRules::Land(board, Piece({"#", ".", ".", ".", "#"}, {0, 3}, 3)));
    const ClearResult r = BoardRules::CheckBoardFullLines(board);
    std::vector<ClearResult::Cell> layerCell;
    for (const ClearResult::Cell& c : r.cells)
        if (c.pos == IntVec2{5, 3}) layerCell.push_back(c);
    ASSERT_EQ(layerCell.size(), 2u);
    EXPECT_EQ(layerCell[0],
              (ClearResult::Cell{
                  {5, 3}, {OnBlockType::LayerBlock2, 1, 6, false}, Change::Stripped, BoomDir::Width, 0, -1}));
    EXPECT_EQ(layerCell[1],
              (ClearResult::Cell{
                  {5, 3}, {OnBlockType::NormalBlock, 0, 6, false}, Change::Removed, BoomDir::Height, 1, 0}));
}

TEST(BoardRulesTest, StrippedLayerStaysPlainAndALaterClearRemovesIt) {
    BoardState board = BoardFromRows(BoardRows({{9, "LNNNNNNNN."}}), 1);
    ASSERT_TRUE(BoardRules::Land(board, Piece({"#"}, {9, 9}, 6)));
    ClearResult r = BoardRules::CheckBoardFullLines(board);
    EXPECT_EQ(board.At({0, 9}), (BoardState::Cell{OnBlockType::NormalBlock, 0, 1, false}));
    // The stripped cell is listed along with the nine removed ones, though its block stays.
    ASSERT_EQ(r.cells.size(), 10u);
    EXPECT_EQ(r.cells[0].change, Change::Stripped);

    // Refills only columns 1 to 9; the row is full again because the stripped block still holds
    // column 0. The clear works from the board alone, with no landing needed before it.
    for (int x = 1; x < 10; ++x) board.Put({x, 9}, OnBlockType::NormalBlock, 2);
    r = BoardRules::CheckBoardFullLines(board);
    EXPECT_TRUE(board.IsClear());
    EXPECT_EQ(r.cells[0].change, Change::Removed);
}

// Rows 3 and 7 put both booms in pass 1, reached along Width. The sweep of (2, 3) down column 2
// then meets (2, 7) along Height. Taking that second hit into account would turn its sweep to row
// 7 or set it off again in pass 2, giving three explosions.
TEST(BoardRulesTest, BoomReachedAgainInItsOwnPassGoesOffOnceTheWayItWasFirstReached) {
    // Both booms sit in full rows of one column: the first one's sweep reaches the second before
    // it goes off in the same pass; the second does not go off again in the next.
    BoardState board = BoardFromRows(BoardRows({{3, "NNBNNNNNN."}, {7, "NNBNNNNNN."}}));
    ASSERT_TRUE(BoardRules::Land(board, Piece({"#", ".", ".", ".", "#"}, {9, 3}, 3)));
    const ClearResult r = BoardRules::CheckBoardFullLines(board);
    ASSERT_EQ(r.booms.size(), 2u);
    EXPECT_EQ(r.booms[1].pos, (IntVec2{2, 7}));
    EXPECT_EQ(r.booms[1].boomDir, BoomDir::Width);
    EXPECT_EQ(r.booms[1].pass, 1);
    EXPECT_EQ(r.PassCount(), 1);
    EXPECT_EQ(r.specialBlockCount, 2);
    EXPECT_TRUE(r.crossBoomPosList.empty());
    EXPECT_TRUE(board.IsClear());
}

// DestroyBlock hits one cell without looking for full lines. Forcing takes the block away whole,
// with no explosion and no plain block left. Unforced, the boom at (0, 0) hit along Width sweeps
// column 0 and takes (0, 5), while its own row stays.
TEST(BoardRulesTest, SingleHitsAndForcedRemoval) {
    const BoardState before = BoardFromRows(BoardRows({{0, "BNL......."}, {5, "N........."}}));
    struct Case {
        const char* name;
        IntVec2 pos;
        bool force;
        Rows after;
        int booms;
    } cases[] = {
        {"a forced boom does not go off", {0, 0}, true, BoardRows({{0, ".NL......."}, {5, "N........."}}), 0},
        {"a forced layer keeps no layer", {2, 0}, true, BoardRows({{0, "BN........"}, {5, "N........."}}), 0},
        {"a hit boom goes off along its column", {0, 0}, false, BoardRows({{0, ".NL......."}}), 1},
        {"a hit layer loses its layer", {2, 0}, false, BoardRows({{0, "BNN......."}, {5, "N........."}}), 0},
        {"an empty cell is ignored", {4, 4}, false, BoardRows({{0, "BNL......."}, {5, "N........."}}), 0},
        {"a cell off the board is ignored",
         {-1, 0},
         false,
         BoardRows({{0, "BNL......."}, {5, "N........."}}),
         0},
    };
    for (const Case& k : cases) {
        // A fresh copy per case keeps the cases independent of their order.
        BoardState board = before;
        const ClearResult r = BoardRules::DestroyBlock(board, k.pos, BoomDir::Width, false, k.force);
        EXPECT_EQ(RowsOf(board), k.after) << k.name;
        EXPECT_EQ(r.specialBlockCount, k.booms) << k.name;
        EXPECT_TRUE(r.horizontalLines.empty() && r.verticalLines.empty()) << k.name;
    }
}

// ---------------------------------------------------------------- game over

TEST(BoardRulesTest, TrayFitsAsItLiesOrTurnedAndTheVerdict) {
    // Only a vertical slot of four cells in column 0 is free.
    Rows rows(10, "NNNNNNNNNN");
    for (int y = 0; y < 4; ++y) rows[y][0] = '.';
    const BoardState board = BoardFromRows(rows);
    const FlagGrid bar4 = Flags({"####"});
    const FlagGrid square = Flags({"##", "##"});
    EXPECT_FALSE(BoardRules::CanLand(board, bar4, 0));
    EXPECT_FALSE(BoardRules::CanLand(board, bar4, 1));
    // The flat bar fits the upright slot only after a quarter turn. With 1 it is tried only as it
    // lies; 2 adds the turned form, and 0 finds nothing.
    EXPECT_TRUE(BoardRules::CanLand(board, bar4, 2));
    EXPECT_FALSE(BoardRules::AnyFitsAsItLies(board, {bar4, square}));
    // Pieces are judged one by one against the same board: both bars count, although the single
    // slot could hold only one of them.
    EXPECT_EQ(BoardRules::CountFitInAnyTurn(board, {bar4, square, bar4}), 2);
    EXPECT_TRUE(BoardRules::AnyFitsAsItLies(board, {square, Flags({"#"})}));
    EXPECT_EQ(BoardRules::CountFitInAnyTurn(board, {}), 0);
    // An empty locked cell counts as room for the fit search, as it does for full lines.
    EXPECT_TRUE(BoardRules::CanLand(BoardFromRows(Rows(10, "##########")), square, 1));

    using V = BoardRules::GameOverVerdict;
    // One fitting piece is enough to play on. Only with none does the flag choose between the two
    // endings.
    EXPECT_EQ(BoardRules::JudgeGameOver(1, false), V::Play);
    EXPECT_EQ(BoardRules::JudgeGameOver(0, true), V::GameOver);
    EXPECT_EQ(BoardRules::JudgeGameOver(0, false), V::ForcedEnd);
}

// Guards against a board size of 10 x 10 being built into the search: the only free column is 17,
// beyond the usual width, and the board has just three rows. Four blocks in a line fit neither
// upright, with three rows, nor flat, with one free column.
TEST(BoardRulesTest, FitSearchOnAWiderBoard) {
    BoardState board(20, 3);
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 3; ++y)
            if (x != 17) board.Put({x, y}, OnBlockType::NormalBlock, 0);
    EXPECT_TRUE(BoardRules::CanLand(board, Flags({"#", "#", "#"}), 1));
    EXPECT_FALSE(BoardRules::CanLand(board, Flags({"#", "#", "#", "#"}), 2));
    std::vector<int> vertical, horizontal;
    BoardRules::GetFullLines(board, vertical, horizontal);
    // Every column but 17 is full, and that one gap keeps all three rows from being full.
    EXPECT_EQ(vertical.size(), 19u);
    EXPECT_TRUE(horizontal.empty());
    // A boom sweeps the whole of a long row.
    board.Put({17, 1}, OnBlockType::NormalBlock, 0);
    // Takes the place of the plain block already there. Reached along Height, it sweeps its row,
    // and the 19 cells it takes are the row's 20 without itself.
    board.Put({0, 1}, OnBlockType::BoomBlock, 0);
    const ClearResult r = BoardRules::DestroyBlock(board, {0, 1}, BoomDir::Height, false, false);
    EXPECT_EQ(r.booms.at(0).cellCount, 19);
    for (int x = 0; x < 20; ++x) EXPECT_FALSE(board.HasBlock({x, 1})) << x;
}

}  // namespace
}  // namespace KQ::Logic::Test
