/*
 * Checks how the player's record is turned into JSON and back without going through the manager or
 * the store. A fully played record is dumped and read again, has fields removed, or is spoilt in
 * one place, and the reader's list of faults is inspected each time. Reading and filling up are
 * separate steps: FromJson leaves an absent field unset, and DefaultCheck supplies it afterwards.
 * An absent field is no fault, whereas an unreadable or unknown one is reported with its path.
 */
#include <gtest/gtest.h>

#include <functional>

#include "save/SaveTestBase.h"
#include "save/UserInfo.h"

namespace KQ::Test {
namespace {

using json = nlohmann::json;

class UserInfoTest : public SaveTest {
  protected:
    // A player some way into the game: nothing left at its default.
    static UserInfo Played() {
        UserInfo u(100, 0);
        u.coin->val = 1234;
        u.block->val = 17;
        u.highScore->val = 98765;
        *u.unblockIdList = {5, 9, 12};
        *u.userSoundInfo = UserSoundInfo(false, true);
        u.isItemUseFirst->val = false;
        u.isFirstTutorial->val = false;
        u.isFirstUseItem->val = false;
        u.lastDailyPopupDayOfYear->val = 357;
        u.dailyRewardProgress->val = 3;
        u.lastDailyRewardDate->val = 20261223;
        u.isPlayServiceFailed->val = true;
        u.isPlayedCollectionTuto->val = true;
        u.isRotateOnce->val = true;
        u.getOnceBlock->val = true;
        u.language->val = "de";
        (*u.toyIdList)[0] = ToyData(4, CellType::Toy);
        (*u.toyIdList)[0].curBlockCount = 6;
        (*u.toyIdList)[0].blockCountMax = 24;
        (*u.toyIdList)[0].toyName = "toy_robot";
        (*u.toyIdList)[1] = ToyData(1, CellType::ToyDone);
        // A fifth slot makes the list longer than the default four, so a reader that forced the
        // list back to its default length would fail the round trip.
        u.toyIdList->push_back(ToyData(ToyData::kNoToy, CellType::Empty));
        return u;
    }
};

TEST_F(UserInfoTest, DefaultsComeFromTheCommonSetting) {
    KQ::Sdb::CommonSetting common;
    common.beginCoin = 250;
    common.beginBlock = 7;
    // This replaces the empty setting from SetUp and must come before MakeDefault, which takes the
    // starting coins and blocks from the installed table.
    KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set(common);
    const UserInfo u = UserInfo::MakeDefault();
    EXPECT_EQ(u.coin->val, 250);
    EXPECT_EQ(u.block->val, 7);
    EXPECT_EQ(u.highScore->val, 0);
    EXPECT_TRUE(u.unblockIdList->empty());
    EXPECT_EQ(*u.userSoundInfo, UserSoundInfo(true, true));
    EXPECT_TRUE(u.isItemUseFirst->val && u.isFirstTutorial->val && u.isFirstUseItem->val);
    EXPECT_EQ(u.lastDailyPopupDayOfYear->val, -1);
    EXPECT_EQ(u.dailyRewardProgress->val, 0);
    EXPECT_EQ(u.lastDailyRewardDate->val, -1);
    EXPECT_EQ(u.uiSkinType->val, KQ::Sdb::UISkinType::Default);
    EXPECT_FALSE(u.isPlayServiceFailed->val || u.isPlayedCollectionTuto->val || u.isRotateOnce->val ||
                 u.getOnceBlock->val);
    // A new player has two cells of type Addable followed by two Empty ones, none holding a toy.
    // The order matters, as the lists are compared element by element.
    const std::vector<ToyData> slots{{-999, CellType::Addable},
                                     {-999, CellType::Addable},
                                     {-999, CellType::Empty},
                                     {-999, CellType::Empty}};
    EXPECT_EQ(*u.toyIdList, slots);
    EXPECT_EQ(u.language->val, "");  // the system's language
}

TEST_F(UserInfoTest, RoundTripsExactly) {
    const UserInfo u = Played();
    const json j = u.ToJson();
    EXPECT_EQ(j["coin"], (json{{"val", 1234}}));
    EXPECT_EQ(j["userSoundInfo"], (json{{"bgmOn", false}, {"sfxOn", true}}));
    EXPECT_EQ(j["uiSkinType"], (json{{"val", 0}}));
    EXPECT_EQ(j["toyIdList"][1]["cellType"], 1);

    SaveReader reader;
    // The record passes through text and the parser, so number and string formatting are tested as
    // well. The fallback is a plain UserInfo(), and a sound reader shows that no field was
    // rejected in favour of it.
    const UserInfo back = UserInfo::FromJson(json::parse(j.dump()), UserInfo(), reader);
    ASSERT_TRUE(reader.Sound()) << reader.Summary();
    EXPECT_EQ(back.ToJson(), j);
    EXPECT_EQ(*back.toyIdList, *u.toyIdList);
    EXPECT_EQ(back.highScore->val, 98765);
}

TEST_F(UserInfoTest, MissingFieldsAreFilledPresentOnesKept) {
    json j = Played().ToJson();
    j.erase("getOnceBlock");
    j.erase("toyIdList");
    j.erase("language");  // stored before the language could be chosen
    j["coin"] = {{"val", 5}};
    SaveReader reader;
    UserInfo u = UserInfo::FromJson(j, UserInfo(100, 0), reader);
    EXPECT_TRUE(reader.Sound()) << "a field the text lacks is no fault: " << reader.Summary();
    // The field itself is still null at this point, and reading its val would be invalid until
    // DefaultCheck has run. The check on val two lines down looks the same but tests the value
    // that was filled in.
    EXPECT_FALSE(u.getOnceBlock);
    u.DefaultCheck(UserInfo(100, 0));
    EXPECT_FALSE(u.getOnceBlock->val);
    // The erased list comes back as the four default slots, not the five of the played record.
    EXPECT_EQ(u.toyIdList->size(), 4u);
    EXPECT_EQ(u.language->val, "");
    EXPECT_EQ(u.coin->val, 5);  // stored values win over the defaults
    EXPECT_TRUE(u.isRotateOnce->val);
    EXPECT_EQ(*u.unblockIdList, (std::vector<int32_t>{5, 9, 12}));
}

TEST_F(UserInfoTest, FaultsNameTheField) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* error;
    };
    // Each expected text starts with the path to the value, with list positions in brackets.
    // 4294967296 is 2 to the power of 32, which would become 0 if it were cut to 32 bits instead
    // of refused. The "lighScore" row leaves "highScore" in place, so the unknown name is its only
    // fault.
    const Case cases[] = {
        {"coins as text", [](json& j) { j["coin"]["val"] = "100"; },
         "coin.val: expected a whole number, got a string"},
        {"coins beyond 32 bits", [](json& j) { j["coin"]["val"] = 4294967296LL; },
         "coin.val: whole number out of the 32-bit range"},
        {"wrapper not an object", [](json& j) { j["block"] = 3; }, "block: expected an object"},
        {"flag as a number", [](json& j) { j["getOnceBlock"]["val"] = 1; },
         "getOnceBlock.val: expected a boolean"},
        {"unknown skin", [](json& j) { j["uiSkinType"]["val"] = 1; }, "uiSkinType.val: unknown value 1"},
        {"language not shipped", [](json& j) { j["language"]["val"] = "../fr"; },
         "language.val: \"../fr\" is no language of the game"},
        {"language as a number", [](json& j) { j["language"]["val"] = 2; },
         "language.val: expected a string"},
        {"unknown cell type", [](json& j) { j["toyIdList"][2]["cellType"] = 7; },
         "toyIdList[2].cellType: unknown value 7"},
        {"toy name null", [](json& j) { j["toyIdList"][0]["toyName"] = nullptr; },
         "toyIdList[0].toyName: null"},
        {"toy slot not an object", [](json& j) { j["toyIdList"][3] = 4; },
         "toyIdList[3]: expected an object, got a whole number"},
        {"list of the wrong type", [](json& j) { j["unblockIdList"] = "5,9"; },
         "unblockIdList: expected an array"},
        {"sound switch as text", [](json& j) { j["userSoundInfo"]["sfxOn"] = "on"; },
         "userSoundInfo.sfxOn: expected a boolean, got a string"},
        {"wrapper without its val", [](json& j) { j["highScore"] = json::object(); },
         "highScore.val: missing"},
        {"unknown member", [](json& j) { j["lighScore"] = j["highScore"]; }, "lighScore: unknown member"},
        {"unknown member of a toy slot", [](json& j) { j["toyIdList"][1]["toyIdy"] = 1; },
         "toyIdList[1].toyIdy: unknown member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case keeps the faults from adding up.
        json j = Played().ToJson();
        c.spoil(j);
        SaveReader reader;
        UserInfo::FromJson(j, UserInfo(100, 0), reader);
        // Exactly one fault is required, so a single bad value must not set off further reports
        // about its neighbours or its container. As an ASSERT it also guards the index on the next
        // line.
        ASSERT_EQ(reader.Faults().size(), 1u) << reader.Summary();
        EXPECT_NE(reader.Faults()[0].find(c.error), std::string::npos) << reader.Faults()[0];
    }
}

}  // namespace
}  // namespace KQ::Test
