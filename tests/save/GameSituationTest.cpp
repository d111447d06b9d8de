#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.h"
#include "save/GameSituation.h"
#include "save/SaveTestBase.h"

namespace KQ::Test {
namespace {

using KQ::Logic::OnBlockType;
using KQ::Logic::SaveShapeData;
using json = nlohmann::json;

class GameSituationTest : public SaveTest {
  protected:
    // A game in the middle of play: a few landed blocks of each kind, two tray pieces (one with
    // a layer block), counters, both cycles and a barred shape.
    static GameSituation Filled() {
        GameSituation g = GameSituation::MakeDefault(3);
        auto& grid = *g.boardData;
        grid[0][9] = {OnBlockType::NormalBlock, 4};
        grid[1][9] = {OnBlockType::NormalBlock, 4};
        grid[9][0] = {OnBlockType::BoomBlock, 11};
        grid[5][5] = {OnBlockType::LayerBlock2, 19};
        grid[6][5] = {OnBlockType::None, 7};  // a cleared cell keeps its old id
        // an L of three blocks, two columns wide: [column][row]
        g.shapeDataList->push_back(
            SaveShapeData{2,
                          {{true, true}, {false, true}},
                          {OnBlockType::NormalBlock, OnBlockType::LayerBlock2, OnBlockType::NormalBlock}});
        g.shapeDataList->push_back(SaveShapeData{0, {{true}}, {OnBlockType::NormalBlock}});
        *g.saveInGameData =
            SaveInGameData{1234, 37, 5, 1, true, false, true, false, GameEndState::ReviveBoard};
        *g.nextLineDic = {{OnBlockType::BoomBlock, 14}, {OnBlockType::LayerBlock2, 20}};
        *g.ignoreBlockIdList = {3, 8};
        g.spawnBoomCount->val = 2;
        return g;
    }

    static std::string Read(const json& j, GameSituation& out) {
        return GameSituation::FromJson(j, out, kShapeCount);
    }
};

TEST_F(GameSituationTest, RoundTripsExactlyInTheChosenForm) {
    const GameSituation g = Filled();
    const json j = g.ToJson();
    // the forms other tools rely on
    EXPECT_EQ(j["boardData"].size(), 10u);
    EXPECT_EQ(j["boardData"][9][0], (json{{"onBlockType", 2}, {"shapeID", 11}}));
    EXPECT_EQ(j["nextLineDic"], (json{{"2", 14}, {"3", 20}}));
    EXPECT_EQ(j["shapeDataList"][0]["blockArr"], (json{{true, true}, {false, true}}));
    EXPECT_EQ(j["spawnBoomCount"], (json{{"val", 2}}));
    EXPECT_EQ(j["saveInGameData"]["gameEndState"], 2);

    GameSituation back;
    ASSERT_EQ(Read(json::parse(j.dump()), back), "");
    EXPECT_EQ(*back.boardData, *g.boardData);
    EXPECT_EQ(*back.shapeDataList, *g.shapeDataList);
    EXPECT_EQ(*back.saveInGameData, *g.saveInGameData);
    EXPECT_EQ(*back.nextLineDic, *g.nextLineDic);
    EXPECT_EQ(*back.ignoreBlockIdList, *g.ignoreBlockIdList);
    EXPECT_EQ(back.spawnBoomCount->val, 2);
    EXPECT_EQ(back.ToJson(), j);
}

TEST_F(GameSituationTest, ResetMakesAFreshGame) {
    engine::LogCapture log;
    GameSituation g = Filled();
    g.ResetGameSituation(4);
    EXPECT_TRUE(log.Contains("RESET SITUATION!"));
    ASSERT_EQ(g.boardData->size(), 10u);
    for (const auto& col : *g.boardData) {
        ASSERT_EQ(col.size(), 10u);
        for (const auto& cell : col) EXPECT_EQ(cell, (KQ::Logic::SaveBlockData{OnBlockType::None, 0}));
    }
    EXPECT_TRUE(g.shapeDataList->empty());
    SaveInGameData fresh{0, 0, 0, 4, false, false, false, true, GameEndState::None};
    EXPECT_EQ(*g.saveInGameData, fresh);
    EXPECT_TRUE(g.nextLineDic->empty());
    EXPECT_TRUE(g.ignoreBlockIdList->empty());
    EXPECT_EQ(g.spawnBoomCount->val, 0);
}

TEST_F(GameSituationTest, MissingFieldsComeFromTheDefaultAsOwnCopies) {
    json j = Filled().ToJson();
    j.erase("nextLineDic");
    j.erase("spawnBoomCount");
    j["boardData"] = nullptr;  // null counts as missing
    GameSituation g;
    ASSERT_EQ(Read(j, g), "");
    EXPECT_FALSE(g.nextLineDic);
    const GameSituation def = GameSituation::MakeDefault(3);
    g.DefaultCheck(def);
    EXPECT_TRUE(g.nextLineDic->empty());
    EXPECT_EQ(g.spawnBoomCount->val, 0);
    EXPECT_EQ(g.shapeDataList->size(), 2u);  // present fields are kept
    EXPECT_EQ(g.saveInGameData->currScore, 1234);
    // the board writes into the loaded grid; the default record must not change with it
    (*g.boardData)[0][0].onBlockType = OnBlockType::NormalBlock;
    EXPECT_EQ((*def.boardData)[0][0].onBlockType, OnBlockType::None);
}

TEST_F(GameSituationTest, UnsoundTextsAreRefusedNamingTheField) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* error;  // part of the error text
    };
    const Case cases[] = {
        {"grid of 9 columns", [](json& j) { j["boardData"].erase(9); }, "boardData: grid has 9 columns"},
        {"column of 11 cells", [](json& j) { j["boardData"][3].push_back(j["boardData"][3][0]); },
         "boardData[3]: column has 11"},
        {"grid not an array", [](json& j) { j["boardData"] = json::object(); },
         "boardData: expected an array"},
        {"unknown block type", [](json& j) { j["boardData"][2][5]["onBlockType"] = 7; },
         "boardData[2][5].onBlockType: unknown value 7"},
        {"landed block of an unknown shape", [](json& j) { j["boardData"][0][9]["shapeID"] = 20; },
         "boardData[0][9].shapeID: shape id 20"},
        {"cell id of the wrong type", [](json& j) { j["boardData"][1][1]["shapeID"] = "4"; },
         "boardData[1][1].shapeID: expected a whole number"},
        {"tray piece of an unknown shape", [](json& j) { j["shapeDataList"][1]["shapeID"] = -1; },
         "shapeDataList[1].shapeID"},
        {"empty blockArr", [](json& j) { j["shapeDataList"][0]["blockArr"] = json::array(); },
         "shapeDataList[0].blockArr: empty"},
        {"ragged blockArr", [](json& j) { j["shapeDataList"][0]["blockArr"][1] = {true}; },
         "shapeDataList[0].blockArr[1]: column has 1"},
        {"blockArr without blocks", [](json& j) { j["shapeDataList"][1]["blockArr"] = {{false}}; },
         "shapeDataList[1].blockArr: has no block"},
        {"block types short of blocks", [](json& j) { j["shapeDataList"][0]["onBlockTypes"].erase(2); },
         "2 block types for 3 blocks"},
        {"tray piece block type 9", [](json& j) { j["shapeDataList"][1]["onBlockTypes"][0] = 9; },
         "shapeDataList[1].onBlockTypes[0]: unknown value 9"},
        {"counter missing", [](json& j) { j["saveInGameData"].erase("currScore"); },
         "saveInGameData.currScore: missing"},
        {"unknown game-end state", [](json& j) { j["saveInGameData"]["gameEndState"] = 4; },
         "saveInGameData.gameEndState: unknown value 4"},
        {"cycle of an unknown block type", [](json& j) { j["nextLineDic"]["9"] = 1; },
         "nextLineDic[\"9\"]: unknown block type"},
        {"cycle key not a number", [](json& j) { j["nextLineDic"]["Boom"] = 1; },
         "nextLineDic[\"Boom\"]: key is not a whole number"},
        {"wrapper without val", [](json& j) { j["spawnBoomCount"] = json::object(); },
         "spawnBoomCount.val: missing"},
        {"wrapped count of the wrong type", [](json& j) { j["spawnBoomCount"]["val"] = 1.5; },
         "spawnBoomCount.val: expected a whole number"},
        {"record not an object", [](json& j) { j = json::array(); }, "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = Filled().ToJson();
        c.spoil(j);
        GameSituation g = GameSituation::MakeDefault(1);
        const std::string error = Read(j, g);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(g.saveInGameData->leftChangeItemCount, 1);  // the target is left alone
    }
}

TEST_F(GameSituationTest, ReadsAgainstTheShapeTable) {
    const json j = Filled().ToJson();  // uses shape id 19
    GameSituation g;
    EXPECT_EQ(GameSituation::FromJson(j, g), "");
    KQ::Sdb::ShapeArray small;
    small.shapes.resize(19);
    KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Set(small);
    EXPECT_NE(GameSituation::FromJson(j, g).find("boardData[5][5].shapeID"), std::string::npos);
}

}  // namespace
}  // namespace KQ::Test
