#include <gtest/gtest.h>

#include <functional>

#include "engine/Log.h"
#include "save/GameDataManager2.h"
#include "save/SaveTestBase.h"

namespace KQ::Test {
namespace {

using json = nlohmann::json;
using KQ::Logic::OnBlockType;

class GameDataManager2Test : public SaveTest {
  protected:
    static GameDataManager2* Mgr() { return GameDataManager2::Instance(); }

    void SetCommon(int32_t coin, int32_t block, bool isReset = false) {
        KQ::Sdb::CommonSetting common;
        common.beginCoin = coin;
        common.beginBlock = block;
        common.isReset = isReset;
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set(common);
    }

    // A stored game with a piece on the board and a tray piece.
    static json StoredGame() {
        GameSituation g = GameSituation::MakeDefault(3);
        (*g.boardData)[2][5] = {OnBlockType::NormalBlock, 4};
        g.shapeDataList->push_back(
            {6,
             {{true, true}, {true, false}},
             {OnBlockType::NormalBlock, OnBlockType::LayerBlock2, OnBlockType::NormalBlock}});
        g.saveInGameData->currScore = 420;
        return g.ToJson();
    }

    static json StoredUser(int32_t coin) {
        UserInfo u(100, 0);
        u.coin->val = coin;
        (*u.toyIdList)[0] = ToyData(3, CellType::Toy);
        return u.ToJson();
    }
};

TEST_F(GameDataManager2Test, FirstStartStoresTheDefaults) {
    SetCommon(321, 4);
    Mgr()->InitGameDataManager2();
    const UserInfo& u = Mgr()->userInfo_Cache;
    EXPECT_EQ(u.coin->val, 321);
    EXPECT_EQ(u.block->val, 4);
    EXPECT_EQ(u.highScore->val, 0);
    EXPECT_EQ(u.toyIdList->size(), 4u);
    EXPECT_EQ(Stored("UserInfo"), u.ToJson());
    EXPECT_EQ(Stored("AdInfo")["outDateTime"]["val"], kNowText);
    EXPECT_EQ(Mgr()->adInfo_Cache.outDateTime->val, now);

    // the play screen's first open stores the game default
    const GameSituation def = GameSituation::MakeDefault(3);
    const GameSituation g = Mgr()->InitData(DataType::GameSituation, def);
    EXPECT_EQ(Stored("GameSituation"), def.ToJson());
    EXPECT_EQ(store->Values().size(), 3u);
    // the board writes into the returned grid; the controller's default stays a fresh game
    (*g.boardData)[0][0].onBlockType = OnBlockType::NormalBlock;
    EXPECT_EQ((*def.boardData)[0][0].onBlockType, OnBlockType::None);
}

TEST_F(GameDataManager2Test, AStoredUserWithoutGetOnceBlockKeepsItsValues) {
    json j = StoredUser(777);
    j["highScore"]["val"] = 55;
    j["getOnceBlock"] = {{"val", true}};
    j.erase("getOnceBlock");
    store->SetString("UserInfo", j.dump());
    Mgr()->InitGameDataManager2();
    const UserInfo& u = Mgr()->userInfo_Cache;
    EXPECT_FALSE(u.getOnceBlock->val);
    EXPECT_EQ(u.coin->val, 777);
    EXPECT_EQ(u.highScore->val, 55);
    EXPECT_EQ((*u.toyIdList)[0].cellType, CellType::Toy);
    EXPECT_FALSE(store->HasKey("UserInfo.corrupt"));
}

TEST_F(GameDataManager2Test, UnsoundTextsAreKeptAsideAndTheDefaultUsed) {
    const auto spoilGame = [](std::function<void(json&)> spoil) {
        json j = StoredGame();
        spoil(j);
        return j.dump();
    };
    struct Case {
        const char* name;
        DataType type;
        std::string text;
    };
    const Case cases[] = {
        {"user not JSON", DataType::UserInfo, R"({"coin":{"val":5000},)"},
        {"user coins of the wrong type", DataType::UserInfo, R"({"coin":{"val":"5000"}})"},
        {"ad record not an object", DataType::AdInfo, "[1,2]"},
        {"ad time unreadable", DataType::AdInfo, R"({"outDateTime":{"val":"soon"}})"},
        {"game not JSON", DataType::GameSituation, "NULL"},
        {"9 x 10 grid", DataType::GameSituation, spoilGame([](json& j) { j["boardData"].erase(0); })},
        {"block type 7", DataType::GameSituation,
         spoilGame([](json& j) { j["boardData"][2][5]["onBlockType"] = 7; })},
        {"shape id outside the catalogue", DataType::GameSituation,
         spoilGame([](json& j) { j["boardData"][2][5]["shapeID"] = 20; })},
        {"ragged blockArr", DataType::GameSituation,
         spoilGame([](json& j) { j["shapeDataList"][0]["blockArr"][1] = {true}; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string key = DataTypeName(c.type);
        // an intact user record unless the user record is the broken one
        if (c.type != DataType::UserInfo) store->SetString("UserInfo", StoredUser(999).dump());
        store->SetString(key, c.text);
        engine::LogCapture log;

        Mgr()->InitGameDataManager2();
        const GameSituation def = GameSituation::MakeDefault(3);
        const GameSituation g = Mgr()->InitData(DataType::GameSituation, def);

        EXPECT_EQ(store->GetString(key + ".corrupt"), c.text);
        EXPECT_EQ(log.Count(key + ".corrupt"), 1);
        switch (c.type) {
            case DataType::UserInfo:
                EXPECT_EQ(Mgr()->userInfo_Cache.ToJson(), UserInfo::MakeDefault().ToJson());
                EXPECT_EQ(Stored(key), UserInfo::MakeDefault().ToJson());
                break;
            case DataType::AdInfo:
                EXPECT_EQ(Stored(key), AdInfo::MakeDefault().ToJson());
                break;
            case DataType::GameSituation:
                EXPECT_EQ(g.ToJson(), def.ToJson());
                EXPECT_EQ(Stored(key), def.ToJson());
                break;
        }
        if (c.type != DataType::UserInfo) {
            EXPECT_EQ(Mgr()->userInfo_Cache.coin->val, 999);
            EXPECT_EQ(Stored("UserInfo")["coin"]["val"], 999);
            EXPECT_FALSE(store->HasKey("UserInfo.corrupt"));
        }
        TearDown();
    }
}

TEST_F(GameDataManager2Test, IsResetErasesEverythingAtStart) {
    SetCommon(100, 0, true);
    store->SetString("UserInfo", StoredUser(5000).dump());
    store->SetString("GameSituation", StoredGame().dump());
    store->SetString("UserInfo.corrupt", "old");
    Mgr()->InitGameDataManager2();
    EXPECT_EQ(Mgr()->userInfo_Cache.coin->val, 100);
    EXPECT_FALSE(store->HasKey("GameSituation"));
    EXPECT_FALSE(store->HasKey("UserInfo.corrupt"));
    EXPECT_EQ(Stored("UserInfo"), UserInfo(100, 0).ToJson());
}

TEST_F(GameDataManager2Test, SaveCacheStoresTheCachedRecordButNeverTheGame) {
    Mgr()->InitGameDataManager2();
    auto coin = Mgr()->userInfo_Cache.coin;  // parts keep the wrapper and change it in place
    coin->val = 640;
    Mgr()->adInfo_Cache.gameEndCount->val = 3;
    Mgr()->SaveCache(DataType::UserInfo);
    EXPECT_EQ(Stored("UserInfo")["coin"]["val"], 640);
    EXPECT_EQ(Stored("AdInfo")["gameEndCount"]["val"], 0);
    Mgr()->SaveCache(DataType::AdInfo);
    EXPECT_EQ(Stored("AdInfo")["gameEndCount"]["val"], 3);

    const auto before = store->Values();
    Mgr()->SaveCache(DataType::GameSituation);
    EXPECT_EQ(store->Values(), before);
}

TEST_F(GameDataManager2Test, LoadingAnAbsentKeyFails) {
    engine::LogCapture log;
    try {
        Mgr()->LoadDataFromJson(DataType::GameSituation, GameSituation::MakeDefault(3));
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DataType: GameSituationis Not Initailize!!");
    }
    EXPECT_FALSE(store->HasKey("GameSituation"));
}

TEST_F(GameDataManager2Test, ExportValidatesAndImportsIntoAnotherStore) {
    store->SetString("UserInfo", StoredUser(4321).dump());
    store->SetString("GameSituation", StoredGame().dump());
    Mgr()->InitGameDataManager2();
    const json file = Mgr()->ExportSave();
    EXPECT_EQ(file["UserInfo"], Stored("UserInfo"));
    EXPECT_EQ(file["GameSituation"], StoredGame());
    EXPECT_TRUE(file.contains("AdInfo"));
    std::string error = "stale";
    EXPECT_TRUE(GameDataManager2::ValidateSave(file, error));
    EXPECT_EQ(error, "");

    // a file missing records or fields is sound: loading fills them
    json partial = {{"UserInfo", {{"coin", {{"val", 1}}}}}};
    EXPECT_TRUE(GameDataManager2::ValidateSave(partial, error)) << error;

    json broken = file;
    broken["GameSituation"]["boardData"][2][5]["onBlockType"] = 7;
    EXPECT_FALSE(GameDataManager2::ValidateSave(broken, error));
    EXPECT_EQ(error, "GameSituation: boardData[2][5].onBlockType: unknown value 7");
    broken = file;
    broken["AdInfo"]["gameEndCount"] = {{"val", false}};
    EXPECT_FALSE(GameDataManager2::ValidateSave(broken, error));
    EXPECT_EQ(error.rfind("AdInfo: gameEndCount.val: ", 0), 0u) << error;
    EXPECT_FALSE(GameDataManager2::ValidateSave({{"Userinfo", json::object()}}, error));
    EXPECT_NE(error.find("Userinfo"), std::string::npos);
    EXPECT_FALSE(GameDataManager2::ValidateSave(json::array(), error));

    // into a fresh store and a fresh manager, as a new machine would
    TearDown();
    SetUp();
    Mgr()->ImportSave(file);
    Mgr()->InitGameDataManager2();
    EXPECT_EQ(Mgr()->userInfo_Cache.coin->val, 4321);
    EXPECT_EQ(Mgr()->ExportSave(), file);
    // importing into a running manager refreshes its caches
    Mgr()->ImportSave(json{{"UserInfo", StoredUser(12)}});
    EXPECT_EQ(Mgr()->userInfo_Cache.coin->val, 12);
}

}  // namespace
}  // namespace KQ::Test
