#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "logic/BoardRules.h"
#include "logic/BoardTextFixture.h"
#include "logic/BoomBlock.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/LayerBlock.h"
#include "logic/NormalBlock.h"
#include "logic/ShapeFixture.h"
#include "save/GameSituation.h"

namespace KQ::Logic::Test {
namespace {

const Rows& kEmpty = kEmptyRows;

class GameBoardTest : public BoardTextFixture {};

// ---------------------------------------------------------------- preview and landing

TEST_F(GameBoardTest, PreviewShowsNothingBeyondTheBorderSlack) {
    const float half = board->boardBlockRect.width / 2;
    ASSERT_FLOAT_EQ(half, 48);
    // A plain block hanging 98 units left of cell (0, 4) shows nothing; 97 units is still inside.
    auto shape = MakeShape({"#"}, 2);
    const engine::Vec2 cp = board->GetBoardLocalPosByPos({0, 4});
    board->UpdateShape(shape, 2, board->TransformPoint(cp + engine::Vec2{-(half + 50), 0}));
    EXPECT_TRUE(board->isExceptionBlock);
    EXPECT_FALSE(board->boardBlocks[0][4]->shadowImage->ActiveSelf());
    board->UpdateShape(shape, 2, board->TransformPoint(cp + engine::Vec2{-(half + 49), 0}));
    EXPECT_FALSE(board->isExceptionBlock);
    EXPECT_TRUE(board->boardBlocks[0][4]->shadowImage->ActiveSelf());
    EXPECT_EQ(board->_closeBoardBlockMinPos, (IntVec2{0, 4}));
    pool->PushBlock(shape[0][0]);
}

TEST_F(GameBoardTest, OverlappingShapeShowsNoPreviewAndDoesNotLand) {
    Rows before = kEmpty;
    before[4] = "....N.....";
    Load(before);
    auto shape = MakeShape({"##"}, 2);
    EXPECT_FALSE(Drop(shape, {3, 4}, 2));
    EXPECT_TRUE(board->isExceptionBlock);
    EXPECT_EQ(board->_closeBoardBlockMinPos, (IntVec2{3, 4}));  // inside: the target is kept
    EXPECT_FALSE(board->boardBlocks[3][4]->shadowImage->ActiveSelf());
    EXPECT_EQ(Read(), before);
    EXPECT_EQ(ReadSaved(), before);
    EXPECT_TRUE(ViewsFollowTheBoard());
    // A locked cell refuses as well.
    board->AllLockBoard({IntVec2{6, 6}}, true);
    EXPECT_FALSE(Drop(shape, {5, 6}, 2));
    // Without any preview there is no target.
    board->_closeBoardBlockMinPos = IntVec2::None();
    EXPECT_FALSE(board->CheckingBoard(shape));
    pool->PushBlock(shape[0][0]);
    pool->PushBlock(shape[1][0]);
}

TEST_F(GameBoardTest, LandingWritesGridAndRecordAndResetsTheTarget) {
    auto shape = MakeShape({"#.", "##"}, 7);
    ASSERT_TRUE(Drop(shape, {2, 8}, 7));
    Rows after = kEmpty;
    after[8] = "..N.......";
    after[9] = "..NN......";
    EXPECT_EQ(Read(), after);
    EXPECT_EQ(ReadSaved(), after);
    EXPECT_TRUE(ViewsFollowTheBoard());
    EXPECT_EQ(board->onBoard[3][9], shape[1][1]);  // the shape's own blocks now lie on the board
    EXPECT_EQ(board->saveBlockData[3][9].shapeID, 7);
    EXPECT_EQ(board->lastBlockPosList, (std::vector<IntVec2>{{2, 8}, {2, 9}, {3, 9}}));
    EXPECT_EQ(board->_closeBoardBlockMinPos, IntVec2::None());
    EXPECT_FALSE(board->boardBlocks[2][8]->shadowImage->ActiveSelf());
    // A second release without a new preview lands nothing.
    EXPECT_FALSE(board->CheckingBoard(shape));
}

TEST_F(GameBoardTest, PreviewTintsTheRowAndColumnTheDropWouldClear) {
    Rows before = kEmpty;
    before[3] = "NNNNN.NNNN";
    for (int y = 0; y < 10; ++y)
        if (y != 3) before[y][5] = 'N';
    before[0][0] = 'N';
    Load(before, 1);
    auto shape = MakeShape({"#"}, 9);
    board->UpdateShape(shape, 9, ShapeCentre({5, 3}, 1, 1));
    ASSERT_FALSE(board->isExceptionBlock);
    EXPECT_EQ(board->previewPosList, (std::vector<IntVec2>{{5, 3}}));
    EXPECT_TRUE(board->boardBlocks[5][3]->shadowImage->ActiveSelf());
    EXPECT_EQ(board->onBoard[5][3], nullptr);  // the preview leaves no block behind
    for (int i = 0; i < 10; ++i) {
        if (i != 5) {
            EXPECT_EQ(board->onBoard[i][3]->tempShapeId, 9) << "row cell " << i;
        }
        if (i != 3) {
            EXPECT_EQ(board->onBoard[5][i]->tempShapeId, 9) << "column cell " << i;
        }
    }
    EXPECT_EQ(board->onBoard[0][0]->tempShapeId, 1);
    // Moving away clears the tint again.
    board->UpdateShape(shape, 9, ShapeCentre({8, 8}, 1, 1));
    EXPECT_EQ(board->onBoard[0][3]->tempShapeId, 1);
    EXPECT_FALSE(board->boardBlocks[5][3]->shadowImage->ActiveSelf());
    pool->PushBlock(shape[0][0]);
}

TEST_F(GameBoardTest, PlacementIsRefusedWhileTheBoardAnimates) {
    auto shape = MakeShape({"#"}, 2);
    board->UpdateShape(shape, 2, ShapeCentre({1, 1}, 1, 1));
    board->isBoardAnimating = true;
    EXPECT_FALSE(board->CheckingBoard(shape));
    board->UpdateShape(shape, 2, ShapeCentre({1, 1}, 1, 1));
    EXPECT_TRUE(board->isExceptionBlock);
    EXPECT_EQ(BlocksOnBoard(), 0);
    pool->PushBlock(shape[0][0]);
}

TEST_F(GameBoardTest, TutorialGridIsRowsOfTextAndLocksTheBoard) {
    board->saveBlockData[0][0] = {OnBlockType::NormalBlock, 4};
    std::vector<std::vector<int>> grid(10, std::vector<int>(10, 0));
    grid[2][7] = 5;
    board->InitForTutorial(grid);
    EXPECT_TRUE(board->isTutorial);
    ASSERT_NE(board->onBoard[7][2], nullptr);
    EXPECT_EQ(board->onBoard[7][2]->shapeID, 5);
    EXPECT_EQ(board->onBoard[2][7], nullptr);
    EXPECT_EQ(BlocksOnBoard(), 1);
    EXPECT_TRUE(board->boardBlocks[3][3]->isLocked);
    EXPECT_EQ(ReadSaved(), kEmpty);  // the tutorial never touches the saved game
    // Test boards may give the kinds as well.
    std::vector<std::vector<int>> kinds(10, std::vector<int>(10, 0));
    kinds[1][4] = static_cast<int>(OnBlockType::BoomBlock);
    board->SetBoardByBoardData({}, kinds);
    EXPECT_EQ(board->onBoard[4][1]->blockType, OnBlockType::BoomBlock);
    // The next real game is not locked.
    board->Release();
    board->InitGameBoard(EmptyRecord());
    EXPECT_FALSE(board->boardBlocks[3][3]->isLocked);
    EXPECT_FALSE(board->isTutorial);
}

TEST_F(GameBoardTest, LookupsRejectCellsOutsideTheBoard) {
    EXPECT_THROW(board->GetBlockByOnBoard({10, 0}), std::out_of_range);
    EXPECT_THROW(board->GetBoardTrsPosByPos({0, -1}), std::out_of_range);
    EXPECT_NO_THROW(board->DestroyBlock({-1, 3}, BoomDir::Width, false, false));
    Rows before = kEmpty;
    before[0] = "N.........";
    Load(before);
    const engine::Vec3 world = board->GetBoardTrsPosByPos({0, 0});
    EXPECT_FLOAT_EQ(world.x, board->TransformPoint(board->GetBoardLocalPosByPos({0, 0})).x);
    EXPECT_NE(board->GetBlockByOnBoard({0, 0}), nullptr);
    EXPECT_FALSE(board->IsClear());
}

// ---------------------------------------------------------------- the clear

TEST_F(GameBoardTest, ClearThroughTheBoardFollowsTheRulesAndReturnsTheBlocks) {
    // Row 3 fills: its layer block loses its layer, its boom block sweeps column 9 and reaches a
    // second boom block, which sweeps row 7.
    const Rows before = WithColumn(BoardRows({{3, ".NNNNLNNNB"}, {7, "NN.N.NNNN."}}), 9, "N.N-.N.BN.");
    Load(before, 1);
    // the same clear on the value alone
    BoardState expected = board->GetBoardState();
    ASSERT_TRUE(BoardRules::Land(expected, {{{0, 3}, OnBlockType::NormalBlock, 3}}));
    const ClearResult expectedResult = BoardRules::CheckBoardFullLines(expected);
    ASSERT_EQ(expectedResult.booms.size(), 2u);

    auto* firstBoom = dynamic_cast<BoomBlock*>(board->onBoard[9][3]);
    ASSERT_NE(firstBoom, nullptr);
    auto shape = MakeShape({"#"}, 3);
    ASSERT_TRUE(Drop(shape, {0, 3}, 3));

    EXPECT_EQ(board->GetBoardState(), expected);
    EXPECT_EQ(board->GetLastClearResult(), expectedResult);
    EXPECT_TRUE(ViewsFollowTheBoard());
    EXPECT_EQ(ReadSaved(), Read());
    EXPECT_EQ(board->horizontalLines, std::vector<int>{3});
    EXPECT_EQ(board->specialBlockCount, 2);
    EXPECT_EQ(starLines, 1 + 2);
    // The boom block heard how it went off; the removed blocks wait parked for the animation.
    EXPECT_TRUE(firstBoom->isUsed);
    EXPECT_EQ(firstBoom->_laserBoomDir, BoomDir::Width);
    EXPECT_EQ(board->animationBoard[9][3], firstBoom);
    EXPECT_EQ(static_cast<int>(pool->blockList.size()),
              BlocksOnBoard() + ParkedBlocks() - 1);  // the layer block is both

    PlayClear();
    EXPECT_FALSE(firstBoom->ActiveSelf());
    EXPECT_TRUE(firstBoom->isAnimated);
    EXPECT_EQ(board->specialBlockCount, 0);
    EXPECT_FALSE(board->isBoardAnimating);
    // The stripped layer block stays and shows the colour of the drop.
    auto* layer = dynamic_cast<LayerBlock*>(board->onBoard[5][3]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->shapeID, 3);
    EXPECT_FALSE(layer->isLayer2Ani);
    EXPECT_FALSE(layer->frontImage->ActiveSelf());
    EXPECT_EQ(board->GetBoardState().At({5, 3}).shapeID, 1);  // its saved colour stays
    // Every removed block is back in the pool; nothing stays parked.
    EXPECT_EQ(static_cast<int>(pool->blockList.size()), BlocksOnBoard());
    EXPECT_EQ(ParkedBlocks(), 0);
    EXPECT_TRUE(ViewsFollowTheBoard());
}

TEST_F(GameBoardTest, LandingThatClearsEverythingLeavesAClearBoard) {
    Load(BoardRows({{9, "NNNNNNNNN."}}));
    auto shape = MakeShape({"#"}, 3);
    ASSERT_TRUE(Drop(shape, {9, 9}, 3));
    EXPECT_TRUE(board->IsClear());
    EXPECT_EQ(ReadSaved(), kEmpty);
    PlayClear();
    EXPECT_TRUE(pool->blockList.empty());
    EXPECT_EQ(starLines, 1);
}

TEST_F(GameBoardTest, StrippedLayerIsSavedPlainAndClearsLikeAPlainBlockLater) {
    Load(BoardRows({{9, "LNNNNNNNN."}}), 1);
    auto shape = MakeShape({"#"}, 6);
    ASSERT_TRUE(Drop(shape, {9, 9}, 6));
    PlayClear();
    auto* layer = dynamic_cast<LayerBlock*>(board->onBoard[0][9]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(board->GetBoardState().At({0, 9}).layers, 0);
    EXPECT_EQ(board->saveBlockData[0][9].onBlockType, OnBlockType::NormalBlock);
    EXPECT_EQ(board->saveBlockData[0][9].shapeID, 1);  // the saved colour is not changed
    EXPECT_EQ(layer->shapeID, 6);                      // it shows the colour of the drop that stripped it
    EXPECT_FALSE(layer->frontImage->ActiveSelf());

    // Restoring the record gives a plain block of the saved colour.
    const auto record = board->GetSaveBoardData();
    board->Release();
    board->InitGameBoard(record);
    ASSERT_NE(dynamic_cast<NormalBlock*>(board->onBoard[0][9]), nullptr);
    EXPECT_EQ(board->onBoard[0][9]->shapeID, 1);

    // Without a restore, a later full line removes the stripped block like a plain one.
    Load(BoardRows({{9, "LNNNNNNNN."}}), 1);
    auto first = MakeShape({"#"}, 6);
    ASSERT_TRUE(Drop(first, {9, 9}, 6));
    ASSERT_EQ(Read(), BoardRows({{9, "N........."}}));
    for (int x = 1; x < 9; ++x) board->InitBlock({x, 9}, OnBlockType::NormalBlock, 1);
    auto second = MakeShape({"#"}, 2);
    ASSERT_TRUE(Drop(second, {9, 9}, 2));
    EXPECT_EQ(Read(), kEmpty);
    EXPECT_EQ(ReadSaved(), kEmpty);
}

TEST_F(GameBoardTest, BoomRestoredFromARecordIsFresh) {
    // A boom block goes off in a clear and goes back to the pool used.
    Load(BoardRows({{0, ".NNNNBNNNN"}}), 2);
    auto* exploded = dynamic_cast<BoomBlock*>(board->onBoard[5][0]);
    ASSERT_NE(exploded, nullptr);
    auto shape = MakeShape({"#"}, 3);
    ASSERT_TRUE(Drop(shape, {0, 0}, 3));
    PlayClear();
    ASSERT_TRUE(exploded->isUsed);
    ASSERT_TRUE(exploded->isAnimated);
    ASSERT_FALSE(exploded->ActiveSelf());

    // A saved board with a boom block gets that same block from the pool, fresh.
    Load(BoardRows({{2, "..B......."}}), 4);
    auto* boom = dynamic_cast<BoomBlock*>(board->onBoard[2][2]);
    ASSERT_EQ(boom, exploded);
    EXPECT_FALSE(boom->isUsed);
    EXPECT_FALSE(boom->isAnimated);
    EXPECT_EQ(boom->shapeID, 4);
    EXPECT_EQ(boom->frontImage->GetSprite(), BlockBase::GetSkinSprite(OnBlockType::BoomBlock, 4));
}

TEST_F(GameBoardTest, ReleaseReturnsEveryBlockAndEmptiesTheRecord) {
    Load(BoardRows({{0, "NBL......."}, {5, "NNNN......"}}));
    EXPECT_EQ(pool->blockList.size(), 7u);
    const int normalsWaiting = pool->normalBlockPool->GetCurPoolCount();
    board->Release();
    EXPECT_TRUE(pool->blockList.empty());
    EXPECT_EQ(pool->normalBlockPool->GetCurPoolCount(), normalsWaiting + 5);
    EXPECT_EQ(pool->boomBlockPool->GetCurPoolCount(), 10);
    EXPECT_EQ(pool->layer2BlockPool->GetCurPoolCount(), 10);
    EXPECT_EQ(ReadSaved(), kEmpty);
    EXPECT_TRUE(board->IsClear());
}

// ---------------------------------------------------------------- board actions

TEST_F(GameBoardTest, RowClearedByAShapeWithTwoBlocksBreaksEachCellOnce) {
    Load(BoardRows({{9, "NNNN..NNNN"}}));
    auto shape = MakeShape({"##"}, 3);
    ASSERT_TRUE(Drop(shape, {4, 9}, 3));
    ASSERT_EQ(ParkedBlocks(), 10);
    StartAction();
    // the two landed blocks break at once and start a wave each; the rest wait for the waves
    EXPECT_EQ(board->endAniBlock.size(), 2u);
    EXPECT_EQ(ParkedBlocks(), 8);
    // one step every 0.02 s: two frames in, each wave has taken its first neighbour
    Advance(2.f / 60);
    EXPECT_EQ(ParkedBlocks(), 6);
    Advance(0.3f);
    // both waves crossed every cell; each block started its fall once
    EXPECT_EQ(ParkedBlocks(), 0);
    const std::set<OnBoardBlock*> falling(board->endAniBlock.begin(), board->endAniBlock.end());
    EXPECT_EQ(falling.size(), 10u);
    EXPECT_EQ(board->endAniBlock.size(), 10u);
    // a falling block has left the block layer for the falling parent and moves
    EXPECT_EQ(board->endAniBlock.front()->Parent(), board->fallingTrs);
    Settle();
    EXPECT_TRUE(board->endAniBlock.empty());
    EXPECT_TRUE(pool->blockList.empty());
    EXPECT_EQ(pool->normalBlockPool->GetCurPoolCount(), 100);
}

TEST_F(GameBoardTest, BoomChainReplaysPassByPassAndCountsBackToZero) {
    // Row 9 fills: the boom at (3, 9) sweeps column 3, which reaches the boom at (3, 2); that one
    // sweeps row 2.
    Rows rows = WithColumn(BoardRows({{9, "NNNBNNNNN."}, {2, ".......N.."}}), 3, "..B..N...B");
    Load(rows);
    auto* first = dynamic_cast<BoomBlock*>(board->onBoard[3][9]);
    auto* second = dynamic_cast<BoomBlock*>(board->onBoard[3][2]);
    ASSERT_TRUE(first && second);
    auto shape = MakeShape({"#"}, 3);
    ASSERT_TRUE(Drop(shape, {9, 9}, 3));
    ASSERT_EQ(board->specialBlockCount, 2);
    ASSERT_EQ(board->GetLastClearResult().PassCount(), 2);

    StartAction();
    EXPECT_TRUE(board->isBoardAnimating);
    // frame by frame: animating without a gap until the last pass has started
    bool gap = false;
    const auto exploding = [&](OnBoardBlock* b) {
        return std::find(board->endAniBlock.begin(), board->endAniBlock.end(), b) != board->endAniBlock.end();
    };
    for (int frame = 1; frame <= 36; ++frame) {  // 0.6 s
        engine::Engine::Get().RunFrame(1.f / 60);
        gap |= !board->isBoardAnimating;
        // the row's waves take 0.2 s; then the boom block they reached goes off
        if (frame == 11) {
            EXPECT_FALSE(exploding(first));
        }
        if (frame == 13) {
            EXPECT_TRUE(exploding(first));
        }
    }
    EXPECT_FALSE(gap);
    // after the waves of the row the first boom goes off; its column still waits for it
    EXPECT_TRUE(first->isAnimated);
    EXPECT_NE(std::find(board->endAniBlock.begin(), board->endAniBlock.end(), first),
              board->endAniBlock.end());
    EXPECT_EQ(board->specialBlockCount, 1);
    EXPECT_EQ(board->animationBoard[3][5] != nullptr, true);
    EXPECT_FALSE(second->isAnimated);
    for (int frame = 0; frame < 42; ++frame) {  // to 1.3 s
        engine::Engine::Get().RunFrame(1.f / 60);
        gap |= !board->isBoardAnimating;
    }
    EXPECT_FALSE(gap);
    // 0.7 s later the column went: it reached the second boom, which goes off in the next pass
    EXPECT_EQ(board->animationBoard[3][5], nullptr);
    EXPECT_TRUE(second->isAnimated);
    EXPECT_NE(std::find(board->endAniBlock.begin(), board->endAniBlock.end(), second),
              board->endAniBlock.end());
    EXPECT_EQ(board->specialBlockCount, 0);
    EXPECT_NE(board->animationBoard[7][2], nullptr) << "row 2 goes only with the next pass";
    Advance(0.7f);
    EXPECT_EQ(board->animationBoard[7][2], nullptr);
    EXPECT_FALSE(board->isBoardAnimating);
    Settle();
    EXPECT_EQ(board->specialBlockCount, 0);
    EXPECT_TRUE(pool->blockList.empty());
    EXPECT_EQ(pool->boomBlockPool->GetCurPoolCount(), 10);
}

TEST_F(GameBoardTest, AnActionStoppedByItsRunnerStopsAndFreesTheBoard) {
    Load(BoardRows({{9, "NNNNBNNNN."}, {3, "....N....."}}));
    auto shape = MakeShape({"#"}, 2);
    ASSERT_TRUE(Drop(shape, {9, 9}, 2));
    engine::CoHandle run = StartAction();
    Advance(0.1f);
    engine::Engine::Get().Root().StopCo(run);
    EXPECT_FALSE(board->isBoardAnimating);
    // the boom pass never comes: the column stays parked and nothing breaks it behind the board's back
    Advance(2);
    EXPECT_NE(board->animationBoard[4][3], nullptr);
    EXPECT_TRUE(board->endAniBlock.empty());
    board->Release();
    EXPECT_TRUE(pool->blockList.empty());
    EXPECT_EQ(pool->normalBlockPool->GetCurPoolCount(), 100);
    EXPECT_EQ(pool->boomBlockPool->GetCurPoolCount(), 10);
}

TEST_F(GameBoardTest, ReviveOpensTheFiveByFiveHoleAndItsBlocksFall) {
    Rows rows(10, "NNNNNNNNNN");
    rows[6] = "NNNNNN.BNN";  // an empty cell and a boom block inside the hole
    rows[2] = "NNBNNNNNNN";  // a boom block outside it
    rows[8] = "NNNNNNNNLN";
    Load(rows);
    const int taken = static_cast<int>(pool->blockList.size());
    board->ReviveBoardAt({5, 5});
    std::vector<IntVec2> hole;
    for (int y = 5; y < 10; ++y)
        for (int x = 5; x < 10; ++x) hole.push_back({x, y});
    EXPECT_EQ(board->holeAnimationList, hole);
    Rows after = rows;
    for (const IntVec2 p : hole) after[p.y][p.x] = '.';
    EXPECT_EQ(Read(), after);  // the boom block in the hole cleared nothing
    EXPECT_EQ(ReadSaved(), after);
    EXPECT_EQ(board->specialBlockCount, 0);
    EXPECT_TRUE(board->isBoardAnimating);
    EXPECT_EQ(ParkedBlocks(), 24);
    Advance(0.6f);  // shaking, not falling yet
    EXPECT_EQ(ParkedBlocks(), 24);
    Advance(0.2f);
    EXPECT_EQ(ParkedBlocks(), 0);
    EXPECT_EQ(board->endAniBlock.size(), 24u);
    Settle();
    EXPECT_FALSE(board->isBoardAnimating);
    EXPECT_EQ(static_cast<int>(pool->blockList.size()), taken - 24);
    EXPECT_EQ(pool->boomBlockPool->GetCurPoolCount(), 9);
    EXPECT_EQ(pool->layer2BlockPool->GetCurPoolCount(), 10);

    // a random hole lies on the board: its top-left is anywhere from 0 to 5 either way
    std::set<int> xs, ys;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        engine::Random::Seed(seed);
        const IntVec2 t = board->PickReviveHole();
        ASSERT_TRUE(t.x >= 0 && t.x <= 5 && t.y >= 0 && t.y <= 5) << t.ToString();
        xs.insert(t.x);
        ys.insert(t.y);
    }
    EXPECT_EQ(xs.size(), 6u);
    EXPECT_EQ(ys.size(), 6u);
    board->ReviveBoard();
    ASSERT_EQ(board->holeAnimationList.size(), 25u);
    for (const IntVec2 p : board->holeAnimationList) EXPECT_TRUE(board->IsOnBoard(p)) << p.ToString();
}

TEST_F(GameBoardTest, ReleaseMidAnimationReturnsEveryBlock) {
    // A layer block stripped by a first clear falls with the second; a boom chain runs with it.
    Load(BoardRows({{9, "LNNNNNNNN."}}));
    auto first = MakeShape({"#"}, 6);
    ASSERT_TRUE(Drop(first, {9, 9}, 6));
    PlayClear();
    for (int x = 1; x < 9; ++x)
        board->InitBlock({x, 9}, x == 4 ? OnBlockType::BoomBlock : OnBlockType::NormalBlock, 1);
    board->InitBlock({4, 3}, OnBlockType::NormalBlock, 1);
    board->InitBlock({4, 1}, OnBlockType::LayerBlock2, 1);
    auto second = MakeShape({"#"}, 2);
    ASSERT_TRUE(Drop(second, {9, 9}, 2));
    StartAction();
    Advance(0.5f);  // the row falls, the boom explodes, its column still waits
    ASSERT_FALSE(board->endAniBlock.empty());
    ASSERT_GT(ParkedBlocks(), 0);
    board->Release();
    EXPECT_TRUE(pool->blockList.empty());
    EXPECT_TRUE(board->endAniBlock.empty());
    EXPECT_EQ(ParkedBlocks(), 0);
    EXPECT_FALSE(board->isBoardAnimating);
    const auto counts = [&] {
        return std::vector<int>{pool->normalBlockPool->GetCurPoolCount(),
                                pool->boomBlockPool->GetCurPoolCount(),
                                pool->layer2BlockPool->GetCurPoolCount()};
    };
    EXPECT_EQ(counts(), (std::vector<int>{100, 10, 10}));
    // Nothing of the cut animation runs on into the next game: its boom pass would break the new
    // column early and end the new animation with its own end.
    Load(BoardRows({{9, "NNNNBNNNN."}, {3, "....N....."}}));
    auto third = MakeShape({"#"}, 2);
    ASSERT_TRUE(Drop(third, {9, 9}, 2));
    StartAction();
    Advance(0.7f);
    EXPECT_TRUE(board->isBoardAnimating);
    EXPECT_NE(board->animationBoard[4][3], nullptr);
    Settle();
    EXPECT_FALSE(board->isBoardAnimating);
    board->Release();
    EXPECT_EQ(counts(), (std::vector<int>{100, 10, 10}));
}

// ---------------------------------------------------------------- fits and game over

TEST_F(GameBoardTest, PieceThatFitsOnlyTurnedKeepsTheGameButRaisesTheHint) {
    // Only a vertical slot of four cells in column 0 is free.
    Rows before(10, "NNNNNNNNNN");
    for (int y = 0; y < 4; ++y) before[y][0] = '.';
    Load(before);
    const GameBoard::FlagGrid bar4{{true}, {true}, {true}, {true}};  // 4 wide, 1 high
    const GameBoard::FlagGrid square{{true, true}, {true, true}};
    EXPECT_FALSE(board->IsOverlapedShape(bar4, 1));
    EXPECT_TRUE(board->IsOverlapedShape(bar4, 2));
    EXPECT_FALSE(board->IsOverlapedShape(bar4, 0));

    board->CheckGameOver({bar4, square}, true);
    EXPECT_TRUE(board->lastNoLandNoRotate);
    EXPECT_EQ(board->lastFitShapeCount, 1);

    board->CheckGameOver({square}, true);
    EXPECT_EQ(board->lastFitShapeCount, 0);

    const GameBoard::FlagGrid one{{true}};
    board->CheckNoLandNoRotate(std::vector<GameBoard::FlagGrid>{one});
    EXPECT_FALSE(board->lastNoLandNoRotate);

    // While a game runs the flag goes to the in-game controller, which schedules the rotate-all
    // hint and drops it once a piece fits again.
    auto* controller = InGameController::Instance();
    board->inGameController = controller;
    controller->isInit = true;
    board->CheckNoLandNoRotate(std::vector<GameBoard::FlagGrid>{bar4});
    EXPECT_TRUE(controller->NoLandNoRotate);
    EXPECT_TRUE(controller->IsRotateAllHintScheduled());
    board->CheckNoLandNoRotate(std::vector<GameBoard::FlagGrid>{one});
    EXPECT_FALSE(controller->NoLandNoRotate);
    EXPECT_FALSE(controller->IsRotateAllHintScheduled());
    controller->isInit = false;
    board->inGameController = nullptr;
}

TEST_F(GameBoardTest, TurningRightIsClockwise) {
    // An L: column 0 full (3 high), bottom row to the right.  #.  ->  ###
    //                                                          #.      #..
    //                                                          ##
    const GameBoard::FlagGrid l{{true, true, true}, {false, false, true}};
    const GameBoard::FlagGrid turned = GameBoard::RotateRight(l);
    ASSERT_EQ(turned.size(), 3u);
    ASSERT_EQ(turned[0].size(), 2u);
    EXPECT_EQ(turned, (GameBoard::FlagGrid{{true, true}, {true, false}, {true, false}}));
}

// ---------------------------------------------------------------- pool

TEST_F(GameBoardTest, PoolsHaveTheirNamesAndSizesAndGrowByTen) {
    EXPECT_EQ(pool->normalBlockPool->GetCurPoolCount(), 100);
    EXPECT_EQ(pool->boomBlockPool->GetCurPoolCount(), 10);
    EXPECT_EQ(pool->layer2BlockPool->GetCurPoolCount(), 10);
    EXPECT_EQ(pool->_boomRangeBlockPool, nullptr);
    EXPECT_NE(pool->Find("NormalBlock99"), nullptr);
    EXPECT_NE(pool->Find("BoomBlock9"), nullptr);
    EXPECT_NE(pool->Find("layerBlock9"), nullptr);
    EXPECT_EQ(pool->GetBlock(OnBlockType::None), nullptr);

    std::vector<OnBoardBlock*> taken;
    for (int i = 0; i < 11; ++i) taken.push_back(pool->GetBlock(OnBlockType::BoomBlock));
    EXPECT_EQ(pool->boomBlockPool->GetCurPoolCount(), 9);
    EXPECT_EQ(taken.back()->blockType, OnBlockType::BoomBlock);
    EXPECT_NE(dynamic_cast<BoomBlock*>(taken.back()), nullptr);
    EXPECT_TRUE(taken.back()->ActiveSelf());
    EXPECT_EQ(pool->blockList.size(), 11u);
    pool->PushBlock(taken[0], true);
    EXPECT_EQ(pool->blockList.size(), 10u);
    EXPECT_FALSE(taken[0]->ActiveSelf());
    pool->ReleaseDynamicBlockPool();
    EXPECT_TRUE(pool->blockList.empty());
    EXPECT_EQ(pool->boomBlockPool->GetCurPoolCount(), 20);
}

}  // namespace
}  // namespace KQ::Logic::Test

// ---------------------------------------------------------------- with the tray and the controller

namespace KQ::Logic::Test {
namespace {

// Counts the stores of the game record.
class CountingPrefStore : public engine::MemoryPrefStore {
  public:
    void SetString(const std::string& key, const std::string& value) override {
        if (key == "GameSituation") ++gameStores;
        engine::MemoryPrefStore::SetString(key, value);
    }
    int gameStores = 0;
};

SaveShapeData TrayPiece(int shapeID, const Rows& rows) {
    SaveShapeData s;
    s.shapeID = shapeID;
    s.blockArr.assign(rows[0].size(), std::vector<bool>(rows.size(), false));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] == '#') {
                s.blockArr[c][r] = true;
                s.onBlockTypes.push_back(OnBlockType::NormalBlock);
            }
    return s;
}

// A board and a one-slot tray under a running in-game controller; the catalogue is "#", "##",
// "###", all of them unlocked.
class GameBoardPlayTest : public KQ::Test::ShapeScreenTest {
  protected:
    void SetUp() override {
        ShapeScreenTest::SetUp();
        auto owned = std::make_unique<CountingPrefStore>();
        store = owned.get();
        engine::PrefStore::Install(std::move(owned));
        Setting().ignoreBlockIDs = {};  // every kind counts for the can-land list
        Build(1);
        controller = InGameController::Instance();
        controller->gameBoard = board;
        controller->shapeGenerator = gen;
        controller->inGameData = KQ::Logic::InGameData::Instance();
        board->inGameController = controller;
        controller->gameSituation_Cache = KQ::GameSituation::MakeDefault(Setting().changeCount);
    }
    void TearDown() override {
        controller->isInit = false;
        controller->gameBoard = nullptr;
        controller->shapeGenerator = nullptr;
        ShapeScreenTest::TearDown();
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
    }
    /// Starts the game with one tray piece of the catalogue; every cell but `free` holds a block.
    void StartOn(const Rows& piece, const std::vector<IntVec2>& free) {
        Start({TrayPiece(static_cast<int>(piece[0].size()) - 1, piece)});
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (std::find(free.begin(), free.end(), IntVec2{x, y}) == free.end())
                    board->InitBlock({x, y}, OnBlockType::NormalBlock, 2);
        controller->isInit = true;
    }
    bool AnyShadow() const {
        for (auto& col : board->boardBlocks)
            for (auto* cell : col)
                if (cell->shadowImage->ActiveSelf()) return true;
        return false;
    }

    CountingPrefStore* store = nullptr;
    InGameController* controller = nullptr;
};

TEST_F(GameBoardPlayTest, ComingBackFromTheBackgroundEndsADragAndItsPreview) {
    StartOn({"#"}, {{4, 6}, {0, 0}});
    Shape* s = gen->shapeList.at(0);
    const engine::Vec2 cell = board->GetBoardTrsPosByPos({4, 6}).XY();
    Down(CentreOf(*s));
    Move(CentreOf(*s) + engine::Vec2(0, 100));
    Frames(1);
    Move(cell - engine::Vec2(0, s->fingerShowHeight));
    Frames(1);
    ASSERT_TRUE(s->isDragging);
    ASSERT_TRUE(board->boardBlocks[4][6]->shadowImage->ActiveSelf());

    engine::Engine::Get().NotifyPause(true);
    EXPECT_TRUE(s->isDragging);  // going away alone changes nothing
    engine::Engine::Get().NotifyPause(false);
    EXPECT_FALSE(s->isDragging);
    EXPECT_FALSE(AnyShadow());
    EXPECT_EQ(board->_closeBoardBlockMinPos, IntVec2::None());

    // The finger moves on and lifts over the free cell: the piece is back in its slot, unlanded.
    Move(cell - engine::Vec2(0, s->fingerShowHeight) + engine::Vec2(30, 0));
    Up(cell - engine::Vec2(0, s->fingerShowHeight));
    RunFor(0.5f);
    EXPECT_FALSE(AnyShadow());
    EXPECT_EQ(s->LocalPosition().XY(), gen->SlotPos(0));
    EXPECT_FALSE(board->GetBoardState().HasBlock({4, 6}));
    EXPECT_EQ(board->GetBlockByOnBoard({4, 6}), nullptr);
}

TEST_F(GameBoardPlayTest, ASecondPreInitDoesNotDoubleThePauseHandler) {
    auto& pause = engine::Engine::Get().onApplicationPause;
    const size_t afterFirst = pause.Count();
    board->PreInit();
    EXPECT_EQ(pause.Count(), afterFirst);
    controller->gameBoard = nullptr;
    gen->gameBoard = nullptr;
    board->Destroy();
    Frames(1);
    EXPECT_EQ(pause.Count(), afterFirst - 1);  // and it goes with the board
}

TEST_F(GameBoardPlayTest, GameOverTestStoresTheGameUnlessNothingCouldLand) {
    struct Case {
        const char* name;
        Rows piece;
        std::vector<IntVec2> free;
        KQ::GameEndState state;
        bool forced;
        int stores;  // stores of the game record by the test and the game-over flow it starts
    } cases[] = {
        {"a tray piece fits", {"#"}, {{0, 0}}, KQ::GameEndState::None, false, 1},
        {"no tray piece fits, a catalogue kind could",
         {"##"},
         {{0, 0}},
         KQ::GameEndState::ReviveBoard,
         false,
         2},
        {"nothing could land", {"##"}, {}, KQ::GameEndState::ReviveBoard, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        controller->isInit = false;
        gen->Release();
        board->Release();
        KQ::Logic::InGameData::Instance()->ResetInGameData(KQ::SaveInGameData{});
        StartOn(k.piece, k.free);
        store->gameStores = 0;
        board->CheckGameOver(gen->shapeList, true);
        auto* data = KQ::Logic::InGameData::Instance();
        EXPECT_EQ(data->gameEndState, k.state);
        EXPECT_EQ(data->isCounted, k.forced);
        EXPECT_EQ(store->gameStores, k.stores);
        const auto stored = nlohmann::json::parse(store->GetString("GameSituation"));
        EXPECT_EQ(stored["boardData"][0][0]["onBlockType"], k.free.empty() ? 1 : 0);
        EXPECT_EQ(stored["boardData"][9][9]["onBlockType"], 1);
        controller->StopAllCo();
    }
}

}  // namespace
}  // namespace KQ::Logic::Test
