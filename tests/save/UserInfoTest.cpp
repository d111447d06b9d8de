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
        u.isPlayServiceFailed->val = true;
        u.isPlayedCollectionTuto->val = true;
        u.isRotateOnce->val = true;
        u.getOnceBlock->val = true;
        (*u.toyIdList)[0] = ToyData(4, CellType::Toy);
        (*u.toyIdList)[0].curBlockCount = 6;
        (*u.toyIdList)[0].blockCountMax = 24;
        (*u.toyIdList)[0].toyName = "toy_robot";
        (*u.toyIdList)[1] = ToyData(1, CellType::ToyDone);
        u.toyIdList->push_back(ToyData(ToyData::kNoToy, CellType::Empty));
        return u;
    }
};

TEST_F(UserInfoTest, DefaultsComeFromTheCommonSetting) {
    KQ::Sdb::CommonSetting common;
    common.beginCoin = 250;
    common.beginBlock = 7;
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
    EXPECT_EQ(u.uiSkinType->val, KQ::Sdb::UISkinType::Default);
    EXPECT_FALSE(u.isPlayServiceFailed->val || u.isPlayedCollectionTuto->val || u.isRotateOnce->val ||
                 u.getOnceBlock->val);
    const std::vector<ToyData> slots{{-999, CellType::Addable},
                                     {-999, CellType::Addable},
                                     {-999, CellType::Empty},
                                     {-999, CellType::Empty}};
    EXPECT_EQ(*u.toyIdList, slots);
}

TEST_F(UserInfoTest, RoundTripsExactly) {
    const UserInfo u = Played();
    const json j = u.ToJson();
    EXPECT_EQ(j["coin"], (json{{"val", 1234}}));
    EXPECT_EQ(j["userSoundInfo"], (json{{"bgmOn", false}, {"sfxOn", true}}));
    EXPECT_EQ(j["uiSkinType"], (json{{"val", 0}}));
    EXPECT_EQ(j["toyIdList"][1]["cellType"], 1);

    UserInfo back;
    ASSERT_EQ(UserInfo::FromJson(json::parse(j.dump()), back), "");
    EXPECT_EQ(back.ToJson(), j);
    EXPECT_EQ(*back.toyIdList, *u.toyIdList);
    EXPECT_EQ(back.highScore->val, 98765);
}

TEST_F(UserInfoTest, MissingFieldsAreFilledPresentOnesKept) {
    json j = Played().ToJson();
    j.erase("getOnceBlock");
    j.erase("toyIdList");
    j["coin"] = {{"val", 5}};
    UserInfo u;
    ASSERT_EQ(UserInfo::FromJson(j, u), "");
    EXPECT_FALSE(u.getOnceBlock);
    u.DefaultCheck(UserInfo(100, 0));
    EXPECT_FALSE(u.getOnceBlock->val);
    EXPECT_EQ(u.toyIdList->size(), 4u);
    EXPECT_EQ(u.coin->val, 5);  // stored values win over the defaults
    EXPECT_TRUE(u.isRotateOnce->val);
    EXPECT_EQ(*u.unblockIdList, (std::vector<int32_t>{5, 9, 12}));
}

TEST_F(UserInfoTest, UnsoundTextsAreRefusedNamingTheField) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* error;
    };
    const Case cases[] = {
        {"coins as text", [](json& j) { j["coin"]["val"] = "100"; },
         "coin.val: expected a whole number, got a string"},
        {"coins beyond 32 bits", [](json& j) { j["coin"]["val"] = 4294967296LL; },
         "coin.val: whole number out of the 32-bit range"},
        {"wrapper not an object", [](json& j) { j["block"] = 3; }, "block: expected an object"},
        {"flag as a number", [](json& j) { j["getOnceBlock"]["val"] = 1; },
         "getOnceBlock.val: expected a boolean"},
        {"unknown skin", [](json& j) { j["uiSkinType"]["val"] = 1; }, "uiSkinType.val: unknown value 1"},
        {"unknown cell type", [](json& j) { j["toyIdList"][2]["cellType"] = 7; },
         "toyIdList[2].cellType: unknown value 7"},
        {"toy slot without a name", [](json& j) { j["toyIdList"][0].erase("toyName"); },
         "toyIdList[0].toyName: missing"},
        {"list of the wrong type", [](json& j) { j["unblockIdList"] = "5,9"; },
         "unblockIdList: expected an array"},
        {"sound switches incomplete", [](json& j) { j["userSoundInfo"].erase("sfxOn"); },
         "userSoundInfo.sfxOn: missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json j = Played().ToJson();
        c.spoil(j);
        UserInfo u;
        const std::string error = UserInfo::FromJson(j, u);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace KQ::Test
