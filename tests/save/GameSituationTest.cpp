/*
 * Checks how a GameSituation travels between its parts in memory and its JSON form. Filled builds
 * a game in mid-play, ToJson writes it, and Read takes it back through FromJson while a SaveReader
 * collects the faults it meets. Absent parts stay null after reading until DefaultCheck fills
 * them, so reading comes first and a part that may be absent must not be dereferenced in between.
 * Shape ids and piece outlines are judged against a catalogue, either passed in or taken from the
 * shared settings.
 */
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

// Supplies the one sample game and the one way of reading it that most tests below share. Changing
// a value in Filled shifts expected numbers in several tests, among them the shape ids, the tray
// sizes and the score 1234.
class GameSituationTest : public SaveTest {
  protected:
    // A game in the middle of play: a few landed blocks of each kind, two tray pieces (one with
    // a layer block), counters, both cycles and a barred shape.
    static GameSituation Filled() {
        GameSituation g = GameSituation::MakeDefault(3);
        auto& grid = *g.boardData;
        // The first index is the column and the second the row. The ids of landed blocks must
        // exist in the fixture's catalogue, or the round trip would report faults.
        grid[0][9] = {OnBlockType::NormalBlock, 4};
        grid[1][9] = {OnBlockType::NormalBlock, 4};
        grid[9][0] = {OnBlockType::BoomBlock, 11};
        // 19 is the highest id the catalogue of 20 shapes knows. ReadsAgainstTheShapeTable depends
        // on this cell being the only one that uses it.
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

    // Reads against the fixture's catalogue with a fresh game of 3 change items as the default.
    static GameSituation Read(const json& j, SaveReader& reader) {
        return GameSituation::FromJson(j, GameSituation::MakeDefault(3), reader, Shapes());
    }
};

TEST_F(GameSituationTest, RoundTripsExactlyInTheChosenForm) {
    GameSituation g = Filled();
    // Filled does not set this field. Making it true, unlike the false a default game gives, means
    // a round trip that dropped it would be noticed.
    g.saveInGameData->isBestScore = true;
    const json j = g.ToJson();
    // the forms other tools rely on
    EXPECT_EQ(j["boardData"].size(), 10u);
    // Enums are stored as numbers, so their order is part of the save format: BoomBlock is 2 and
    // LayerBlock2 is 3, as the next check shows. Renumbering them would change the meaning of
    // games already stored.
    EXPECT_EQ(j["boardData"][9][0], (json{{"onBlockType", 2}, {"shapeID", 11}}));
    // JSON object keys are text, so the block type that keys the map is written as "2" and "3" and
    // has to be turned back into a number on reading.
    EXPECT_EQ(j["nextLineDic"], (json{{"2", 14}, {"3", 20}}));
    EXPECT_EQ(j["shapeDataList"][0]["blockArr"], (json{{true, true}, {false, true}}));
    EXPECT_EQ(j["spawnBoomCount"], (json{{"val", 2}}));
    EXPECT_EQ(j["saveInGameData"]["gameEndState"], 2);
    EXPECT_EQ(j["saveInGameData"]["isBestScore"], true);

    SaveReader reader;
    // Goes through text and back, as a stored record does, instead of handing the same JSON value
    // over.
    const GameSituation back = Read(json::parse(j.dump()), reader);
    ASSERT_TRUE(reader.Sound()) << reader.Summary();
    // The parts are held by pointer, so both sides are dereferenced. Comparing the pointers
    // themselves would compare addresses, not contents.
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
    // 4 differs from the 3 that Filled was built with, so the 4 expected in the fresh counters can
    // only come from this argument.
    g.ResetGameSituation(4);
    EXPECT_TRUE(log.Contains("RESET SITUATION!"));
    ASSERT_EQ(g.boardData->size(), 10u);
    for (const auto& col : *g.boardData) {
        ASSERT_EQ(col.size(), 10u);
        // The id must be back to 0 as well as the type to None. Filled has a cleared cell with id
        // 7, which a reset of the type alone would leave behind.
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
    j["saveInGameData"].erase("isBestScore");  // stored before games kept their new best
    j["boardData"] = nullptr;                  // unreadable: left for the default too, and noted
    SaveReader reader;
    GameSituation g = Read(j, reader);
    // Absence and null are treated differently: the three erased members go unmentioned, while the
    // null board is a fault. Both leave the value to the default.
    EXPECT_EQ(reader.Summary(), "boardData: null");
    EXPECT_FALSE(g.nextLineDic);
    EXPECT_FALSE(g.boardData);
    const GameSituation def = GameSituation::MakeDefault(3);
    // Fills the parts that are still null and leaves those that were read alone. It must give g a
    // grid of its own; sharing the default's would let play on this board alter the default, which
    // the last check guards against.
    g.DefaultCheck(def);
    EXPECT_TRUE(g.nextLineDic->empty());
    EXPECT_EQ(g.spawnBoomCount->val, 0);
    EXPECT_EQ(g.shapeDataList->size(), 2u);  // present fields are kept
    EXPECT_EQ(g.saveInGameData->currScore, 1234);
    EXPECT_FALSE(g.saveInGameData->isBestScore);
    // the board writes into the loaded grid; the default record must not change with it
    (*g.boardData)[0][0].onBlockType = OnBlockType::NormalBlock;
    EXPECT_EQ((*def.boardData)[0][0].onBlockType, OnBlockType::None);
}

// Each case breaks one thing in a sound record and expects one fault that starts from the path of
// the broken member, so a bad save can be traced to its exact cell.
TEST_F(GameSituationTest, FaultsNameTheField) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* error;  // part of the error text
    };
    // Grid sizes in the messages are columns by rows. The catalogue ends at id 19, so shape id 20
    // is the first unknown one. For a piece with a wrong outline, the message gives the size and
    // the shape but not the cells.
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
         "shapeDataList[0].blockArr: a 0 x 0 grid that is none of the orientations of shape 2"},
        {"ragged blockArr", [](json& j) { j["shapeDataList"][0]["blockArr"][1] = {true}; },
         "shapeDataList[0].blockArr: a 2 x 2 grid that is none"},
        {"blockArr of another shape",
         [](json& j) {
             // One column of two rows, reported as 1 x 2. Shape 0 is a single block, so no turn of
             // it can give this outline.
             j["shapeDataList"][1]["blockArr"] = {{true, true}};
         },
         "shapeDataList[1].blockArr: a 1 x 2 grid that is none of the orientations of shape 0"},
        {"blockArr of 600 x 600",
         [](json& j) { j["shapeDataList"][1]["blockArr"] = json(600, json(600, true)); },
         "shapeDataList[1].blockArr: a 600 x 600 grid that is none of the orientations of shape 0"},
        {"tray piece without a shape", [](json& j) { j["shapeDataList"][1].erase("shapeID"); },
         "shapeDataList[1].shapeID: missing"},
        {"four pieces in the tray",
         [](json& j) {
             // Filled has two pieces; two more copies make 4, one over the limit. The copies are
             // sound in themselves, so the count is the sole fault.
             for (int i = 0; i < 2; ++i) j["shapeDataList"].push_back(j["shapeDataList"][1]);
         },
         "shapeDataList: 4 pieces, a tray holds 3"},
        {"block types short of blocks", [](json& j) { j["shapeDataList"][0]["onBlockTypes"].erase(2); },
         "2 block types for 3 blocks"},
        {"tray piece block type 9", [](json& j) { j["shapeDataList"][1]["onBlockTypes"][0] = 9; },
         "shapeDataList[1].onBlockTypes[0]: unknown value 9"},
        {"counter null", [](json& j) { j["saveInGameData"]["currScore"] = nullptr; },
         "saveInGameData.currScore: null"},
        {"unknown member of a cell", [](json& j) { j["boardData"][4][4]["shapeId"] = 1; },
         "boardData[4][4].shapeId: unknown member"},
        {"unknown member of the record", [](json& j) { j["boardDate"] = j["boardData"]; },
         "boardDate: unknown member"},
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
        // Built anew for each case, so that the damage of one does not carry over to the next.
        json j = Filled().ToJson();
        c.spoil(j);
        SaveReader reader;
        Read(j, reader);
        // Exactly one fault: a mistake must not set off follow-up messages about the same member.
        // ASSERT stops here when the list is empty, before its first entry is read.
        ASSERT_EQ(reader.Faults().size(), 1u) << reader.Summary();
        EXPECT_NE(reader.Faults()[0].find(c.error), std::string::npos) << reader.Faults()[0];
    }
}

TEST_F(GameSituationTest, ReadsAgainstTheShapeTable) {
    const json j = Filled().ToJson();  // uses shape id 19
    SaveReader sound;
    // Without a catalogue argument, FromJson uses the ShapeArray held in SdbInstance, which this
    // test swaps further down.
    GameSituation::FromJson(j, GameSituation(), sound);
    EXPECT_TRUE(sound.Sound()) << sound.Summary();
    KQ::Sdb::ShapeArray small = Shapes();
    // Cutting the table to 19 entries leaves ids 0 to 18. Of the blocks and pieces in Filled, only
    // the one at [5][5] with id 19 falls outside, hence a single fault.
    small.shapes.resize(19);
    KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Set(small);
    SaveReader reader;
    GameSituation::FromJson(j, GameSituation(), reader);
    EXPECT_EQ(reader.Summary(), "boardData[5][5].shapeID: shape id 19 is not in the catalogue of 19 shapes");
}

}  // namespace
}  // namespace KQ::Test
