/*
 * Runs the shared GameDataManager2 against the fixture's store and checks both its caches and the
 * JSON it leaves behind. Records are put into the store as text, InitGameDataManager2 turns them
 * into userInfo_Cache and adInfo_Cache, and SaveCache writes a cache back. The game record takes
 * another path: InitData hands it out and SaveCache does not write it. Common settings and stored
 * records have to be in place before InitGameDataManager2 runs, because start-up is when they are
 * read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

    // Replaces the common settings the manager consults at start. Call it before
    // InitGameDataManager2: the coins and blocks given here become those of a new user, and
    // isReset decides whether the stored records survive.
    void SetCommon(int32_t coin, int32_t block, bool isReset = false) {
        KQ::Sdb::CommonSetting common;
        common.beginCoin = coin;
        common.beginBlock = block;
        common.isReset = isReset;
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set(common);
    }

    // A stored game with a piece on the board and a tray piece.
    static json StoredGame() {
        // Starts from the default so that each part exists before it is dereferenced, then differs
        // from it in board, tray and score. A test that finds the default again can therefore tell
        // that this game was lost.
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
        // The amount is written through the wrapper after construction, so callers can pick a
        // value that differs from the 100 coins of the constructor and recognise a record that was
        // really loaded.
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
    // The default ad record is stamped with the fixture's clock: the store holds it as text, while
    // the cache holds the same moment as a value.
    EXPECT_EQ(Stored("AdInfo")["outDateTime"]["val"], kNowText);
    EXPECT_EQ(Mgr()->adInfo_Cache.outDateTime->val, now);

    // the play screen's first open stores the game default
    const GameSituation def = GameSituation::MakeDefault(3);
    // With no stored game, InitData both stores the default and returns it. What it returns must
    // be a separate copy, which the write into g's grid below proves.
    const GameSituation g = Mgr()->InitData(DataType::GameSituation, def);
    EXPECT_EQ(Stored("GameSituation"), def.ToJson());
    // Exactly three keys: the user and ad records from the start, and now the game. A stray extra
    // key, such as a corrupt copy, would fail here.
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
    // A missing field is filled from the default and does not make the record corrupt, so no copy
    // is set aside under the .corrupt key.
    EXPECT_FALSE(store->HasKey("UserInfo.corrupt"));
}

TEST_F(GameDataManager2Test, IsResetErasesEverythingAtStart) {
    SetCommon(100, 0, true);
    store->SetString("UserInfo", StoredUser(5000).dump());
    store->SetString("GameSituation", StoredGame().dump());
    store->SetString("UserInfo.corrupt", "old");
    Mgr()->InitGameDataManager2();
    // 100 comes from the common settings. Had the stored user survived the reset, the cache would
    // show 5000.
    EXPECT_EQ(Mgr()->userInfo_Cache.coin->val, 100);
    EXPECT_FALSE(store->HasKey("GameSituation"));
    EXPECT_FALSE(store->HasKey("UserInfo.corrupt"));
    EXPECT_EQ(Stored("UserInfo"), UserInfo(100, 0).ToJson());
}

TEST_F(GameDataManager2Test, SaveCacheStoresTheCachedRecordButNeverTheGame) {
    Mgr()->InitGameDataManager2();
    auto coin = Mgr()->userInfo_Cache.coin;  // parts keep the wrapper and change it in place
    coin->val = 640;
    // Both caches are changed before either is saved. The check for 0 in the stored ad record then
    // shows that saving the user writes that one record and leaves the other change waiting in its
    // cache.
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
    // Caught by hand instead of with EXPECT_THROW because the message is compared too. The text
    // must match to the letter, spelling and missing space included.
    try {
        Mgr()->LoadDataFromJson(DataType::GameSituation, GameSituation::MakeDefault(3));
        FAIL() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "DataType: GameSituationis Not Initailize!!");
    }
    // The default passed in is not stored as a side effect: a failed load leaves the key absent.
    EXPECT_FALSE(store->HasKey("GameSituation"));
}

// Records stored before the lesson existed all say isFirstTutorial: whoever has played keeps
// playing (the flag goes false in one store), a player who never has gets the lesson.
TEST_F(GameDataManager2Test, APlayerWhoHasPlayedIsNotSentIntoTheLesson) {
    struct Case {
        const char* what;
        // Gets all three records by reference, since the sign that someone has played may sit in
        // any one of them.
        std::function<void(json& user, json& ad, json& game)> make;
        bool played;
    };
    const std::vector<Case> cases = {
        {"nothing yet (the first toy of the collection's tutorial)", [](json&, json&, json&) {}, false},
        {"a best score", [](json& u, json&, json&) { u["highScore"]["val"] = 55; }, true},
        {"a toy being filled",
         [](json& u, json&, json&) {
             // Index 1 is the second place of the collection. The first already holds the
             // tutorial's toy, which does not count as having played, so a sign of play has to
             // appear beyond it.
             u["toyIdList"][1]["toyIdx"] = 1;
             u["toyIdList"][1]["cellType"] = 0;
         },
         true},
        {"a second complete toy",
         [](json& u, json&, json&) {
             u["toyIdList"][1]["toyIdx"] = 1;
             u["toyIdList"][1]["cellType"] = 1;
         },
         true},
        {"a finished game counted", [](json&, json& a, json&) { a["gameEndCount"]["val"] = 1; }, true},
        {"a stored game under way", [](json&, json&, json& g) { g = StoredGame(); }, true},
        {"a dealt tray only",
         [](json&, json&, json& g) { g["shapeDataList"] = StoredGame()["shapeDataList"]; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store and one manager. Emptying the store and running
        // InitGameDataManager2 again keeps one case's records from deciding the next.
        store->DeleteAll();
        // what today's game stores for a player who got the first toy and opened the play screen
        UserInfo today(100, 0);
        (*today.toyIdList)[0] = ToyData(0, CellType::ToyDone);
        json user = today.ToJson(), ad = AdInfo::MakeDefault().ToJson(),
             game = GameSituation::MakeDefault(3).ToJson();
        // Guards the premise: if a new user did not start with the flag set, finding it false
        // later would prove nothing.
        ASSERT_TRUE(user["isFirstTutorial"]["val"].get<bool>());
        c.make(user, ad, game);
        store->SetString("UserInfo", user.dump());
        store->SetString("AdInfo", ad.dump());
        store->SetString("GameSituation", game.dump());
        engine::LogCapture log;
        Mgr()->InitGameDataManager2();
        // The flag is the inverse of having played: a best score of 55 gives false, the untouched
        // records give true. Cache and store are both checked, as a change kept in the cache alone
        // would be lost at the next start.
        EXPECT_EQ(Mgr()->userInfo_Cache.isFirstTutorial->val, !c.played);
        EXPECT_EQ(Stored("UserInfo")["isFirstTutorial"]["val"].get<bool>(), !c.played);
        EXPECT_EQ(Stored("GameSituation"), game);  // the stored game is never lost to the lesson
        int lines = 0;
        // Each comparison adds 1 or 0, so this counts matching log lines. One line is expected
        // when the flag was cleared and none when the lesson stays, which also catches a message
        // logged twice.
        for (const auto& l : log.Lines()) lines += l.find("no first-game lesson") != std::string::npos;
        EXPECT_EQ(lines, c.played ? 1 : 0);
    }
}

}  // namespace
}  // namespace KQ::Test
