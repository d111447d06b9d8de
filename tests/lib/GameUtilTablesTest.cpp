/*
 * Checks the table-like helpers of GameUtil: block layouts turned into grids and rotated, colors
 * read from hex text, and the schedule that decides at which cleared line a special block appears.
 * Shapes are written as text rows with Layout, while grids are indexed column first, so the tests
 * also pin down which axis is which. The schedule tests hand in a RandomLineCycle that the call
 * itself moves forward.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "lib/GameUtil.h"

namespace {

using KQ::Sdb::ArrayLayout;
using KQ::Sdb::RandomLineCycle;
using KQ::Util::GameUtil;
using Grid = std::vector<std::vector<bool>>;

// rows of '#' and '.', row 0 on top
ArrayLayout Layout(const std::vector<std::string>& rows) {
    ArrayLayout l;
    l.height = static_cast<int32_t>(rows.size());
    // The width comes from the first row, so there must be at least one row, and all rows should
    // be equally long.
    l.width = static_cast<int32_t>(rows[0].size());
    for (const auto& r : rows) {
        l.rows.emplace_back();
        for (char c : r) l.rows.back().row.push_back(c == '#');
    }
    return l;
}

TEST(GameUtilTablesTest, LayoutAndGridAreIndexedColumnThenRowAndRoundTrip) {
    // Without symmetry a swapped or mirrored axis shows up: g[2][0] is '.', but with the rows
    // upside down it would read the '#' of "..#".
    const ArrayLayout l = Layout({"##.", ".#.", ".##", "..#"});  // 3 wide, 4 high, no symmetry
    const Grid g = GameUtil::ArrLayoutToBoolArray(l);
    ASSERT_EQ(g.size(), 3u);
    ASSERT_EQ(g[0].size(), 4u);
    EXPECT_TRUE(g[1][0]);
    EXPECT_FALSE(g[2][0]);
    EXPECT_TRUE(g[2][3]);
    EXPECT_FALSE(g[0][3]);
    EXPECT_EQ(GameUtil::BoolArrayToArrLayout(g), l);
}

TEST(GameUtilTablesTest, RotateToRightTurnsClockwise) {
    // 3 × 2, "###" over ".#." (the T): turned right it is 2 × 3 ".#" / "##" / ".#"
    const Grid t = GameUtil::ArrLayoutToBoolArray(Layout({"###", ".#."}));
    // A turn to the left would give "#." / "##" / "#." instead.
    const Grid turned = GameUtil::RotateToRightArray(t);
    EXPECT_EQ(GameUtil::BoolArrayToArrLayout(turned), Layout({".#", "##", ".#"}));

    Grid four = t;
    for (int i = 0; i < 4; ++i) four = GameUtil::RotateToRightArray(four);
    EXPECT_EQ(four, t);

    // any element type: the top-left element goes to the top-right corner
    const std::vector<std::vector<int>> ids{{1, 2}, {3, 4}, {5, 6}};  // [x][y], 3 × 2
    // Seen as rows, ids is 1 3 5 over 2 4 6. Turned right it reads 2 1, 4 3, 6 5, which as columns
    // is {2, 4, 6} and {1, 3, 5}.
    EXPECT_EQ(GameUtil::RotateToRightArray(ids), (std::vector<std::vector<int>>{{2, 4, 6}, {1, 3, 5}}));
}

TEST(GameUtilTablesTest, HexToColor) {
    struct Case {
        const char* text;
        int r, g, b, a;
    };
    // A leading "#" or "0x" is optional and the case of the digits does not matter. Six digits
    // give full alpha; with eight the last pair is the alpha, so 80 is 128.
    const Case cases[] = {{"#FF970D", 255, 151, 13, 255},
                          {"D3C0AF", 211, 192, 175, 255},
                          {"0x10203040", 16, 32, 48, 64},
                          {"#ff970d80", 255, 151, 13, 128}};
    for (const Case& c : cases) {
        const engine::Color col = GameUtil::HexToColor(c.text);
        EXPECT_FLOAT_EQ(col.r, c.r / 255.f) << c.text;
        EXPECT_FLOAT_EQ(col.g, c.g / 255.f) << c.text;
        EXPECT_FLOAT_EQ(col.b, c.b / 255.f) << c.text;
        EXPECT_FLOAT_EQ(col.a, c.a / 255.f) << c.text;
    }
    // Too few digits and digits that are not hex both throw instead of giving some color.
    EXPECT_THROW(GameUtil::HexToColor("#FF97"), std::invalid_argument);
    EXPECT_THROW(GameUtil::HexToColor("#GG970D"), std::invalid_argument);
}

TEST(GameUtilTablesTest, SpawnSpecialBlockUsesTheBandOfTheLineCount) {
    // fixed gaps so that the next line tells which band answered
    RandomLineCycle base{{10, 30}, {4, 9}, {4, 9}, 0};
    struct Case {
        int next, line;
        bool fires;
        int nextAfter;
    };
    // When it fires, the next line is the current one plus the gap of its band: 10 + 4 = 14, 30 +
    // 9 = 39. When it does not fire, the stored line stays as it was.
    const Case cases[] = {
        {0, 9, false, 0},     // before the first band
        {0, 10, true, 14},    // first band
        {15, 14, false, 15},  // not yet due
        {15, 15, true, 19},   // due exactly
        {0, 30, true, 39},    // last band
        {0, 500, true, 509},  // above every band: the last band's gap
    };
    for (const Case& c : cases) {
        RandomLineCycle cycle = base;
        cycle.nextClearedLine = c.next;
        EXPECT_EQ(GameUtil::IsSpawnSpecialBlock(cycle, c.line), c.fires) << "line " << c.line;
        EXPECT_EQ(cycle.nextClearedLine, c.nextAfter) << "line " << c.line;
    }
}

TEST(GameUtilTablesTest, SpawnSpecialBlockGapIncludesBothEnds) {
    engine::Random::Seed(7);
    std::set<int> gaps;
    for (int i = 0; i < 200; ++i) {
        RandomLineCycle cycle{{0}, {2}, {4}, 0};
        ASSERT_TRUE(GameUtil::IsSpawnSpecialBlock(cycle, 100));
        gaps.insert(cycle.nextClearedLine - 100);
    }
    // Equality catches both an end that never comes up and a gap outside 2 to 4.
    EXPECT_EQ(gaps, (std::set<int>{2, 3, 4}));
}

}  // namespace
