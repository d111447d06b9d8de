#pragma once
// A play-screen board (engine, block pool, GameBoard) for integration tests, set up and read as
// rows of text (BoardText.h): '.' empty, 'N' normal, 'B' boom, 'L' layer, '#' an empty locked cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "lib/SingletonRegistry.h"
#include "logic/BoardText.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/GameBoard.h"
#include "logic/InGameData.h"
#include "sdb/GameScoreSetting.h"

namespace KQ::Logic::Test {

class BoardTextFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        KQ::Util::SingletonRegistry::ResetAllForTests();
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        KQ::Logic::InGameData::ResetForTests();
        KQ::Logic::InGameData::Instance()->PreInitInGameData(scoreRules, nullptr, 1000000000, 1000000000);
        auto& root = engine::Engine::Get().Root();
        pool = root.AddChild<DynamicOnBoardBlockPool>();
        pool->PreInitDynamicBlockpool();
        board = root.AddChild<GameBoard>();
        board->blockPool = pool;
        board->PreInit();
        board->InitGameBoard(EmptyRecord());
        board->OnCheckGetStar += [this](int n) { starLines = n; };
    }
    void TearDown() override {
        engine::Engine::Get().Reset();
        KQ::Util::SingletonRegistry::ResetAllForTests();
    }

    static GameBoard::SaveBoardGrid EmptyRecord() {
        return GameBoard::SaveBoardGrid(10, std::vector<SaveBlockData>(10));
    }

    /// Starts a game on a board written as text; every block has shape id `shapeID`.
    void Load(const Rows& rows, int shapeID = 1) {
        board->Release();
        GameBoard::SaveBoardGrid record = EmptyRecord();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) record[x][y] = {KindOf(rows[y][x]), shapeID};
        board->InitGameBoard(record);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (rows[y][x] == '#') board->AllLockBoard({IntVec2{x, y}}, true);
    }

    /// The board value as text (a stripped layer block reads as 'N').
    Rows Read() const { return RowsOf(board->GetBoardState()); }

    /// The saved record written the same way (locks are not saved).
    Rows ReadSaved() const { return RowsOfRecord(board->saveBlockData); }

    /// A block node lies exactly where the board value holds a block, and every background cell
    /// shows the value's lock.
    ::testing::AssertionResult ViewsFollowTheBoard() const {
        const BoardState& value = board->GetBoardState();
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const BoardState::Cell& c = value.At({x, y});
                if ((board->onBoard[x][y] != nullptr) != c.HasBlock())
                    return ::testing::AssertionFailure() << "block node at " << IntVec2{x, y}.ToString();
                if (board->boardBlocks[x][y]->isLocked != c.locked)
                    return ::testing::AssertionFailure() << "lock at " << IntVec2{x, y}.ToString();
            }
        return ::testing::AssertionSuccess();
    }

    /// A shape grid [column][row] from rows ('#' a plain block, 'L' a layer block), blocks taken
    /// from the pool as the tray does.
    GameBoard::BlockGrid MakeShape(const Rows& rows, int shapeID) {
        const size_t h = rows.size(), w = rows[0].size();
        GameBoard::BlockGrid grid(w, std::vector<OnBoardBlock*>(h, nullptr));
        for (size_t r = 0; r < h; ++r)
            for (size_t c = 0; c < w; ++c) {
                if (rows[r][c] == '.') continue;
                OnBoardBlock* b =
                    pool->GetBlock(rows[r][c] == 'L' ? OnBlockType::LayerBlock2 : OnBlockType::NormalBlock);
                b->InitOnBoardBlock(shapeID, nullptr, board->fallingTrs);  // as the tray does
                grid[c][r] = b;
            }
        return grid;
    }

    /// World position of the centre of a shape of size (w, h) whose top-left cell is `t`.
    engine::Vec2 ShapeCentre(IntVec2 t, int w, int h) const {
        const engine::Vec2 a = board->GetBoardLocalPosByPos(t);
        const engine::Vec2 b = board->GetBoardLocalPosByPos({t.x + w - 1, t.y + h - 1});
        return board->TransformPoint((a + b) * 0.5f);
    }

    /// Drags the shape so that its top-left lands on `t` (one preview) and releases it.
    bool Drop(const GameBoard::BlockGrid& shape, IntVec2 t, int shapeID) {
        const int w = static_cast<int>(shape.size()), h = static_cast<int>(shape[0].size());
        board->UpdateShape(shape, shapeID, ShapeCentre(t, w, h));
        return board->CheckingBoard(shape);
    }

    /// Runs the engine for `seconds` in frames of 1/60 s.
    static void Advance(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
            engine::Engine::Get().RunFrame(1.f / 60);
    }

    /// Starts a board action on another host, as the controller's line-clear routine does.
    engine::CoHandle StartAction(BoardActionAni action = BoardActionAni::BreakBlock) {
        return engine::Engine::Get().Root().StartCo(board->PlayBoardAnimation(action), "PlayBoardAnimation");
    }

    /// Runs frames until the action has ended and every falling block is back in the pool (at
    /// most `maxSeconds`).
    void Settle(float maxSeconds = 10) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (!board->isBoardAnimating && board->endAniBlock.empty()) return;
            engine::Engine::Get().RunFrame(1.f / 60);
        }
    }

    /// Plays the break animation of the last clear to its end.
    void PlayClear() {
        StartAction();
        Settle();
    }

    int ParkedBlocks() const {
        int n = 0;
        for (auto& col : board->animationBoard)
            for (auto* b : col) n += b ? 1 : 0;
        return n;
    }

    int BlocksOnBoard() const {
        int n = 0;
        for (auto& col : board->onBoard)
            for (auto* b : col) n += b ? 1 : 0;
        return n;
    }

    KQ::Sdb::GameScoreSetting scoreRules;
    DynamicOnBoardBlockPool* pool = nullptr;
    GameBoard* board = nullptr;
    int starLines = -1;
};

}  // namespace KQ::Logic::Test
