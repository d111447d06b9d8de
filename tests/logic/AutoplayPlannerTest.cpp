// The autoplay bot's choice of a placement, on boards written as text.
#include <gtest/gtest.h>

#include "lib/GameUtil.h"
#include "logic/AutoplayPlanner.h"
#include "logic/BoardText.h"

namespace KQ::Logic::Test {

namespace {

using Grid = AutoplayPlanner::Grid;

/// A piece from rows of '#' and '.', row 0 first.
Grid PieceOf(const std::vector<std::string>& rows) {
    Grid g(rows[0].size(), std::vector<bool>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) g[x][y] = rows[y][x] == '#';
    return g;
}

std::vector<AutoplayPlanner::Piece> Tray(const std::vector<Grid>& pieces) {
    std::vector<AutoplayPlanner::Piece> tray;
    for (size_t i = 0; i < pieces.size(); ++i) tray.push_back({static_cast<int>(i), pieces[i]});
    return tray;
}

/// Two holes in every row and column, none next to another: no line is full.
Rows Scattered() {
    Rows rows;
    for (int y = 0; y < 10; ++y) {
        std::string r;
        for (int x = 0; x < 10; ++x) r += (x + y) % 5 == 0 ? '.' : 'N';
        rows.push_back(r);
    }
    return rows;
}

}  // namespace

TEST(AutoplayPlanner, TurnIsTheTapTurn) {
    // the bot counts taps: its turn must be the piece's own quarter turn
    const Grid l = PieceOf({"#..", "###"});
    Grid game = l, mine = l;
    for (int i = 0; i < 4; ++i) {
        game = KQ::Util::GameUtil::RotateToRightArray(game);
        mine = AutoplayPlanner::TurnRight(mine);
        EXPECT_EQ(mine, game) << "after " << i + 1 << " turns";
    }
    EXPECT_EQ(mine, l);
}

TEST(AutoplayPlanner, TakesTheClearWithTheFewestTapsAndMoreLinesFirst) {
    struct Case {
        const char* what;
        Rows rows;
        std::vector<Grid> tray;
        int slot, turns;
        IntVec2 topLeft;
        int lines;
    };
    Rows oneRow = kEmptyRows;
    oneRow[9] = "NNNNNNN...";
    Rows twoLines = kEmptyRows;  // row 9 lacks (9, 9); column 9 lacks (9, 9) too
    twoLines[9] = "NNNNNNNNN.";
    for (int y = 0; y < 9; ++y) twoLines[y][9] = 'N';
    twoLines[0] = "NNNNNNNN.N";  // row 0 lacks (8, 0)
    const Case cases[] = {
        {"a bar lying flat fills the row", oneRow, {PieceOf({"#"}), PieceOf({"###"})}, 1, 0, {7, 9}, 1},
        {"a standing bar is turned once", oneRow, {PieceOf({"#", "#", "#"})}, 0, 1, {7, 9}, 1},
        {"two lines beat one", twoLines, {PieceOf({"#"})}, 0, 0, {9, 9}, 2},
    };
    for (const Case& c : cases) {
        auto m = AutoplayPlanner::Plan(BoardFromRows(c.rows), Tray(c.tray));
        ASSERT_TRUE(m) << c.what;
        EXPECT_EQ(m->slot, c.slot) << c.what;
        EXPECT_EQ(m->turns, c.turns) << c.what;
        EXPECT_EQ(m->topLeft, c.topLeft) << c.what;
        EXPECT_EQ(m->lines, c.lines) << c.what;
    }
}

TEST(AutoplayPlanner, FillsAHoleAndKeepsRoomForTheOtherPieces) {
    // a single hole at (1, 0) is better filled than left
    Rows holed = kEmptyRows;
    holed[0] = "N.N.......";
    holed[1] = ".N........";
    auto m = AutoplayPlanner::Plan(BoardFromRows(holed), Tray({PieceOf({"#"})}));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->topLeft, (IntVec2{1, 0}));

    // the only three cells in a row are kept for the bar: the single goes elsewhere
    Rows rows = Scattered();
    rows[0][1] = '.';
    rows[0][2] = '.';  // (0, 0), (1, 0), (2, 0) empty
    const auto moves =
        AutoplayPlanner::RankMoves(BoardFromRows(rows), Tray({PieceOf({"#"}), PieceOf({"###"})}));
    ASSERT_FALSE(moves.empty());
    for (const auto& mv : moves) {
        if (mv.slot != 0) continue;
        EXPECT_FALSE(mv.topLeft.y == 0 && mv.topLeft.x <= 2)
            << "the single's best cell blocks the bar: (" << mv.topLeft.x << ", " << mv.topLeft.y << ")";
        break;
    }
}

TEST(AutoplayPlanner, IsDeterministicAndFindsNothingWhenNoPieceFits) {
    // on an empty board the four corners tie: the first in row order wins, every time
    const auto tray = Tray({PieceOf({"#"}), PieceOf({"##"})});
    auto a = AutoplayPlanner::RankMoves(BoardFromRows(kEmptyRows), tray);
    auto b = AutoplayPlanner::RankMoves(BoardFromRows(kEmptyRows), tray);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a[0].slot, 0);
    EXPECT_EQ(a[0].topLeft, (IntVec2{0, 0}));
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].slot, b[i].slot);
        EXPECT_EQ(a[i].turns, b[i].turns);
        EXPECT_EQ(a[i].topLeft, b[i].topLeft);
    }
    // the domino's standing form is one turn; its other two turns repeat the first two
    for (const auto& mv : a) EXPECT_LE(mv.turns, mv.slot == 0 ? 0 : 1);

    const std::vector<Grid> square{PieceOf({"###", "###", "###"})};
    EXPECT_FALSE(AutoplayPlanner::Plan(BoardFromRows(Scattered()), Tray(square)));
    // locked cells are no room either
    Rows locked(10, "##########");
    EXPECT_FALSE(AutoplayPlanner::Plan(BoardFromRows(locked), Tray({PieceOf({"#"})})));
}

}  // namespace KQ::Logic::Test
