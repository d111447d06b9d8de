/*
 * Checks moving a player's records between a store and one JSON file. Collect gathers the stored
 * records and lists what it had to leave out, Check judges a file and returns an error text or an
 * empty one, and Store writes the records and refreshes a running manager. Import works from a
 * path, asks a callback whether to stop, and must leave the store untouched when it fails. Collect
 * and Check have to agree: what one exports, the other accepts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

#include "save/GameDataManager2.h"
#include "save/SaveFile.h"
#include "save/SaveTestBase.h"

namespace KQ::Test {
namespace {

using json = nlohmann::json;

class SaveFileTest : public SaveTest {
  protected:
    // Asked for anew at each use. The first test tears the fixture down and sets it up again
    // midway, so a pointer kept from before must not be relied on.
    static GameDataManager2* Mgr() { return GameDataManager2::Instance(); }

    void StorePlayed() {
        store->SetString("UserInfo", PlayedUser().dump());
        store->SetString("AdInfo", PlayedAd().dump());
        store->SetString("GameSituation", PlayedGame().dump());
    }
};

TEST_F(SaveFileTest, ExportedRecordsImportIntoAnotherStore) {
    StorePlayed();
    std::vector<std::string> leftOut;
    const json file = SaveFile::Collect(leftOut);
    EXPECT_TRUE(leftOut.empty());
    EXPECT_EQ(file,
              (json{{"UserInfo", PlayedUser()}, {"AdInfo", PlayedAd()}, {"GameSituation", PlayedGame()}}));
    EXPECT_EQ(SaveFile::Check(file), "");

    // into a fresh store and a fresh manager, as a new machine would
    TearDown();
    // Done by hand to get a second environment within one test. The pair must stay complete,
    // because gtest calls TearDown once more when the test ends.
    SetUp();
    // Stored before the manager starts, so InitGameDataManager2 loads the imported records instead
    // of creating defaults.
    SaveFile::Store(file);
    Mgr()->InitGameDataManager2();
    EXPECT_EQ(Mgr()->userInfo_Cache.coin->val, 5000);
    // Collecting after the start gives the same file again: loading sound records has neither
    // changed nor completed them.
    EXPECT_EQ(SaveFile::Collect(leftOut), file);
    EXPECT_FALSE(store->HasKey("UserInfo.corrupt"));
    // importing into a running manager loads its caches again
    json other = PlayedUser();
    other["coin"]["val"] = 12;
    // A file may hold a single record. The coin count goes from 5000 to 12 without another
    // InitGameDataManager2, so Store itself has to reload the cache.
    SaveFile::Store(json{{"UserInfo", other}});
    EXPECT_EQ(Mgr()->userInfo_Cache.coin->val, 12);
}

TEST_F(SaveFileTest, CheckRefusesWhatLoadingWouldNotTakeAsItStands) {
    const json file{{"UserInfo", PlayedUser()}, {"AdInfo", PlayedAd()}, {"GameSituation", PlayedGame()}};
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* error;  // "" for a sound file
    };
    // Missing records and fields pass because loading fills them, while unknown names, wrong types
    // and values out of range are refused. The error names the record, then the path, then the
    // reason; further faults are only counted, as in "(and 1 more)".
    const Case cases[] = {
        {"records and fields missing: loading fills them",
         [](json& f) {
             f.erase("AdInfo");
             f["UserInfo"].erase("getOnceBlock");
             f["GameSituation"]["saveInGameData"].erase("isCounted");
         },
         ""},
        {"a block type 7", [](json& f) { f["GameSituation"]["boardData"][2][5]["onBlockType"] = 7; },
         "GameSituation: boardData[2][5].onBlockType: unknown value 7"},
        {"a flag as a number", [](json& f) { f["AdInfo"]["isFocusOuted"]["val"] = 0; },
         "AdInfo: isFocusOuted.val: expected a boolean, got a whole number"},
        {"coins null", [](json& f) { f["UserInfo"]["coin"] = nullptr; }, "UserInfo: coin: null"},
        {"a member the record does not know",
         [](json& f) {
             f["UserInfo"]["x"] = {{"y", 1}};
         },
         "UserInfo: x: unknown member"},
        {"a piece that is no turn of its shape",
         [](json& f) {
             f["GameSituation"]["shapeDataList"][1]["blockArr"] = {{true, true, true, true}};
         },
         "GameSituation: shapeDataList[1].blockArr: a 1 x 4 grid that is none of the orientations of shape "
         "1"},
        {"four pieces",
         [](json& f) {
             // This constructor makes an array of four copies of the first piece, each sound, so
             // only the tray limit of 3 is broken.
             f["GameSituation"]["shapeDataList"] = json(4, f["GameSituation"]["shapeDataList"][0]);
         },
         "GameSituation: shapeDataList: 4 pieces, a tray holds 3"},
        {"two faults", [](json& f) { f["UserInfo"]["coin"] = f["UserInfo"]["block"] = 1; },
         "UserInfo: coin: expected an object, got a whole number (and 1 more)"},
        {"an unknown record", [](json& f) { f["Userinfo"] = json::object(); }, "unknown record \"Userinfo\""},
        {"a reward row at day -1", [](json& f) { f["UserInfo"]["dailyRewardProgress"]["val"] = -1; },
         "UserInfo: dailyRewardProgress.val: -1 is outside 0..7"},
        {"a score of -1", [](json& f) { f["GameSituation"]["saveInGameData"]["currScore"] = -1; },
         "GameSituation: saveInGameData.currScore: -1 is outside 0..2147483647"},
        {"more toy cells than a collection has",
         [](json& f) {
             // The played user has 4 toy cells; 18 more make the 22 in the message, against a
             // limit of 17.
             for (int i = 0; i < 18; ++i) f["UserInfo"]["toyIdList"].push_back(json::object());
         },
         "UserInfo: toyIdList: 22 cells, at most 17; free cells past that are left out"},
        {"not an object", [](json& f) { f = json::array({f}); }, "the save file is not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json f = file;
        c.spoil(f);
        // The whole text is compared, not a part of it, so a second fault creeping into a case
        // would show.
        EXPECT_EQ(SaveFile::Check(f), c.error);
    }
}

TEST_F(SaveFileTest, ExportLeavesOutWhatImportWouldRefuseAndSaysWhy) {
    StorePlayed();
    json game = PlayedGame();
    game["boardData"][2][5]["onBlockType"] = 7;
    store->SetString("GameSituation", game.dump());
    // Balanced brackets are valid JSON, so the text parses. What remains after the cut at 16
    // levels is an array and not a record, which is why two reasons are reported for it.
    store->SetString("UserInfo", std::string(100000, '[') + std::string(100000, ']'));
    std::vector<std::string> leftOut;
    const json file = SaveFile::Collect(leftOut);
    // One bad record does not spoil the export: the ad record still goes out alone, and the result
    // passes Check.
    EXPECT_EQ(file, (json{{"AdInfo", PlayedAd()}}));
    EXPECT_EQ(leftOut,
              (std::vector<std::string>{
                  "left out UserInfo: nested deeper than 16 levels; expected an object, got an array",
                  "left out GameSituation: boardData[2][5].onBlockType: unknown value 7"}));
    EXPECT_EQ(SaveFile::Check(file), "");
    // exporting reads the store and changes nothing in it
    EXPECT_FALSE(store->HasKey("GameSituation.corrupt"));
}

TEST_F(SaveFileTest, AStopSignalEndsAnImportWithNothingStored) {
    const std::string path = testing::TempDir() + "blockyard-import-stop.json";
    json user = PlayedUser();
    // Makes the file long enough for the stop callback to be asked several times during parsing.
    // Together with the 2 entries already there it gives the 300002 in the second refusal.
    for (int i = 0; i < 300000; ++i) user["unblockIdList"].push_back(1);
    {
        std::ofstream f(path);
        f << json{{"UserInfo", user}}.dump();
    }
    store->SetString("UserInfo", PlayedUser().dump());
    const auto before = store->Values();
    int asked = 0;
    std::string error;
    // the signal comes while the file is being parsed
    EXPECT_FALSE(SaveFile::Import(path, error, [&] { return ++asked > 2; }));
    EXPECT_EQ(error, "stopped before anything was stored");
    EXPECT_EQ(asked, 3) << "parsing went on after the stop";
    EXPECT_EQ(store->Values(), before);
    // no signal: the same file is refused for what it holds
    EXPECT_FALSE(SaveFile::Import(path, error, [] { return false; }));
    EXPECT_NE(error.find("unblockIdList: 300002 entries, at most 20"), std::string::npos) << error;
    std::remove(path.c_str());
}

}  // namespace
}  // namespace KQ::Test
