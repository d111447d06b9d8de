#pragma once
// A small play screen for the tray tests: a block pool, a board and a tray under one node, with
// a hand-made shape catalogue and game setting (so the tests never depend on shipped content).
#include <string>
#include <vector>

#include "engine/Random.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/OnBoardBlock.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"
#include "ui/UiTestFixture.h"

namespace KQ::Test {

/// A layout from rows of text, '#' for a block: {"##", "#."}.
inline KQ::Sdb::ArrayLayout Layout(const std::vector<std::string>& rows) {
    KQ::Sdb::ArrayLayout l;
    l.height = static_cast<int32_t>(rows.size());
    l.width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    for (const auto& r : rows) {
        KQ::Sdb::RowData row;
        for (char c : r) row.row.push_back(c == '#');
        l.rows.push_back(row);
    }
    return l;
}

/// The layout's rows as text again.
inline std::vector<std::string> Rows(const KQ::Sdb::ArrayLayout& l) {
    std::vector<std::string> out;
    for (const auto& r : l.rows) {
        std::string s;
        for (bool b : r.row) s += b ? '#' : '.';
        out.push_back(s);
    }
    return out;
}

/// A grid [column][row] of a shape as rows of text.
template <class Grid>
std::vector<std::string> GridRows(const Grid& g) {
    std::vector<std::string> out;
    const size_t w = g.size(), h = w ? g[0].size() : 0;
    for (size_t y = 0; y < h; ++y) {
        std::string s;
        for (size_t x = 0; x < w; ++x) s += g[x][y] ? '#' : '.';
        out.push_back(s);
    }
    return out;
}

struct KindDef {
    std::vector<std::string> rows;
    int rotateCnt = 1;
    /// (requireLine, frequency) bands, rising.
    std::vector<std::pair<int, float>> bands{{0, 1.f}};
};

inline KQ::Sdb::ShapeArray Catalogue(const std::vector<KindDef>& kinds) {
    KQ::Sdb::ShapeArray arr;
    for (size_t i = 0; i < kinds.size(); ++i) {
        KQ::Sdb::ShapeData d;
        d.shapeArr = Layout(kinds[i].rows);
        d.shapeId = static_cast<int32_t>(i);
        d.shapeColorId = static_cast<int32_t>(i);
        d.rotateCnt = kinds[i].rotateCnt;
        for (auto [line, freq] : kinds[i].bands) d.requireAndFreq.push_back({line, freq});
        arr.shapes.push_back(d);
    }
    return arr;
}

class ShapeScreenTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        KQ::Logic::InGameData::ResetForTests();
        engine::Random::Seed(7);
        KQ::GameDataManager2::Instance()->userInfo_Cache = KQ::UserInfo(100, 0);
        // no layer blocks unless a test asks for them
        SetLayerCycle({1000000}, {1}, {1});
        SetCatalogue({{{"#"}}, {{"##"}}, {{"###"}}});
        // the game-over test stores the game through the controller
        KQ::Logic::InGameController::Instance()->gameSetting = &Setting();
    }
    void TearDown() override {
        KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Reset();
        KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Reset();
        KQ::Logic::InGameData::ResetForTests();
        UiTest::TearDown();
    }

    static void SetCatalogue(const std::vector<KindDef>& kinds) {
        KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Set(Catalogue(kinds));
    }
    static KQ::Sdb::GameSetting& Setting() { return *KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get(); }
    static void SetLayerCycle(std::vector<int32_t> require, std::vector<int32_t> minLine,
                              std::vector<int32_t> maxLine) {
        KQ::Sdb::RandomLineCycle c;
        c.requireLine = std::move(require);
        c.cycleRandMinLine = std::move(minLine);
        c.cycleRandMaxLine = std::move(maxLine);
        c.nextClearedLine = 0;
        Setting().specialBlockCycleDic[KQ::Logic::OnBlockType::LayerBlock2] = c;
    }

    /// Builds the screen: pool, board and tray (not initialised: call Start).
    void Build(int blockCount = 3) {
        screen = engine::Engine::Get().Root().AddChild<engine::Node>("Screen");
        pool = screen->AddChild<KQ::Logic::DynamicOnBoardBlockPool>();
        board = screen->AddChild<KQ::Logic::GameBoard>();
        board->SetLocalPosition({0, 300, 0});
        board->boardBGTrs = board->AddChild<engine::Node>("BoardBG");
        board->onBlockTrs = board->AddChild<engine::Node>("OnBlocks");
        board->fallingTrs = screen->AddChild<engine::Node>("Falling");
        board->blockPool = pool;
        gen = screen->AddChild<KQ::Logic::ShapeGenerator>();
        gen->SetLocalPosition({0, -650, 0});
        gen->blockCount = blockCount;
        gen->gameBoard = board;
        gen->blockPool = pool;
        gen->fallingTrs = board->fallingTrs;
        board->shapeGenerator = gen;
        board->PreInit();
        gen->PreInit();
    }
    /// Starts a game on an empty board with the given saved tray.
    void Start(const std::vector<KQ::Logic::SaveShapeData>& tray = {}, const std::vector<int>& ignore = {}) {
        board->InitGameBoard(std::vector<std::vector<KQ::Logic::SaveBlockData>>(
            10, std::vector<KQ::Logic::SaveBlockData>(10)));
        gen->InitShapeGenerator(tray, ignore);
        RunFor(0.5f);  // the slide-ins end
    }
    std::vector<int> TrayIds() const {
        std::vector<int> ids;
        for (auto* s : gen->shapeList) ids.push_back(s->shapeID);
        return ids;
    }
    /// Takes a tray shape back as if it had landed (its blocks go back to the pool first).
    void TakeBack(KQ::Logic::Shape* s) {
        for (auto* b : s->blockList) pool->PushBlock(b, true);
        s->blockArr.clear();
        s->OnDestoryShape(s, false);
    }
    /// Takes the whole tray back; the last take-back deals a new tray.
    void TakeBackAll() {
        const size_t n = gen->shapeList.size();
        for (size_t i = 0; i < n; ++i) TakeBack(gen->shapeList.front());
    }

    engine::Node* screen = nullptr;
    KQ::Logic::DynamicOnBoardBlockPool* pool = nullptr;
    KQ::Logic::GameBoard* board = nullptr;
    KQ::Logic::ShapeGenerator* gen = nullptr;
};

}  // namespace KQ::Test
