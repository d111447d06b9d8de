// The board's side of the special gauge's boom drop: the cell it picks, the boom block the board
// value and the saved record take, and the swap of the block node.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/Random.h"
#include "logic/BoardTextFixture.h"
#include "logic/BoomBlock.h"

namespace KQ::Logic::Test {
namespace {

class GameBoardBoomDropTest : public BoardTextFixture {};

TEST_F(GameBoardBoomDropTest, ThePickIsAPlainBlockChosenFromTheRulesStreamAndReachesEveryOne) {
    Load(BoardRows({{0, "N.B......L"}, {4, "...LN....."}, {9, "B.......NN"}}));
    const std::set<std::pair<int, int>> plain = {{0, 0}, {4, 4}, {8, 9}, {9, 9}};
    std::set<std::pair<int, int>> picked;
    for (uint64_t seed = 0; seed < 64; ++seed) {
        engine::Random::Seed(seed);
        const IntVec2 p = board->GetRandomPosByNormalBlock();
        EXPECT_EQ(engine::Random::RulesDraws(), 1u);
        EXPECT_EQ(engine::Random::VisualDraws(), 0u);
        picked.insert({p.x, p.y});
    }
    EXPECT_EQ(picked, plain);

    for (const Rows& rows : {kEmptyRows, BoardRows({{3, "BLLB......"}})}) {
        Load(rows);
        EXPECT_THROW(board->GetRandomPosByNormalBlock(), std::runtime_error);
    }
}

TEST_F(GameBoardBoomDropTest, TheReplacedBlockIsABoomForTheRulesAndTheRecordAndTheViewIsSwappedLater) {
    Load(BoardRows({{0, "...N......"}, {1, "...N......"}, {4, "NNNNNNNNN."}}), 7);
    OnBoardBlock* old = board->onBoard[3][4];
    ASSERT_NE(old, nullptr);

    board->ReplaceBlock(OnBlockType::BoomBlock, {3, 4});
    board->ReplaceBlock(OnBlockType::BoomBlock, {5, 5});  // an empty cell: nothing
    EXPECT_EQ(Read(), BoardRows({{0, "...N......"}, {1, "...N......"}, {4, "NNNBNNNNN."}}));
    EXPECT_EQ(ReadSaved(), Read());
    EXPECT_EQ(board->saveBlockData[3][4].shapeID, 7);
    EXPECT_EQ(board->onBoard[3][4], old) << "the old block shows until the star arrives";

    auto* boom = dynamic_cast<BoomBlock*>(pool->GetBlock(OnBlockType::BoomBlock));
    ASSERT_NE(boom, nullptr);
    EXPECT_FALSE(board->PlayReplaceBlockAni(boom, {5, 5}, true)) << "no block to replace there";
    ASSERT_TRUE(board->PlayReplaceBlockAni(boom, {3, 4}, true));
    EXPECT_EQ(board->onBoard[3][4], boom);
    EXPECT_EQ(boom->Parent(), board->onBlockTrs);
    EXPECT_EQ(boom->shapeID, 7);
    EXPECT_EQ(boom->oriSprite, BlockBase::GetSkinSprite(OnBlockType::NormalBlock, 7));
    EXPECT_EQ(std::count(pool->blockList.begin(), pool->blockList.end(), old), 0) << "the old block is back";
    EXPECT_TRUE(ViewsFollowTheBoard());

    // the rules see the boom block: the row through it wipes its column too
    auto shape = MakeShape({"#"}, 2);
    ASSERT_TRUE(Drop(shape, {9, 4}, 2));
    EXPECT_EQ(Read(), kEmptyRows);
    EXPECT_EQ(ReadSaved(), kEmptyRows);
    EXPECT_EQ(board->specialBlockCount, 1);
}

}  // namespace
}  // namespace KQ::Logic::Test
