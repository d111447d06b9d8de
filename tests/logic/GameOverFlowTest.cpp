// The end of a game on the real play scene: what is stored together, so that a kill at any
// moment of the flow neither loses nor doubles a game end, an award or the high-score text.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "ui/scene/PlaySceneFixture.h"

namespace KQ::Test {
namespace {

class GameOverFlowTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        BuildScene();
        OpenAndPlay();
        controller = scene->ingameController;
    }
    static nlohmann::json Stored(const std::string& key) {
        return nlohmann::json::parse(engine::PrefStore::Current().GetString(key));
    }
    static int GameEndCount() { return KQ::GameDataManager2::Instance()->adInfo_Cache.gameEndCount->val; }
    KQ::Logic::InGameController* controller = nullptr;
};

TEST_F(GameOverFlowTest, AFinishedGameIsStoredWithItsCountAndItsAwardOnce) {
    data->breakLineCount = 12;  // 12 lines: two blocks at one per five lines
    const int ends = GameEndCount();
    const int blocks = KQ::GameDataManager2::Instance()->userInfo_Cache.block->val;

    // the revive offer was answered: the game ends for good
    data->isReviveRespone = true;
    store->together.clear();
    controller->OnGameOver(false, true);
    // at once, before any animation: the finished state and its count in one store
    ASSERT_FALSE(store->together.empty());
    EXPECT_EQ(store->together[0], (std::vector<std::string>{"GameSituation", "UserInfo", "AdInfo"}));
    EXPECT_EQ(Stored("GameSituation")["saveInGameData"]["gameEndState"], 3);
    EXPECT_EQ(Stored("AdInfo")["gameEndCount"]["val"], ends + 1);
    RunFor(1.5f);
    auto user = Stored("UserInfo");
    EXPECT_EQ(user["block"]["val"], blocks + 2);
    EXPECT_TRUE(user["getOnceBlock"]["val"].get<bool>()) << "the award and its mark are one store";

    // killed on the final popup and started again: shown again, counted and awarded once
    scene->Destroy();
    Frames(1);
    controller->isInit = false;
    KQ::GameDataManager2::Instance()->InitGameDataManager2();
    BuildScene();
    OpenAndPlay();
    RunFor(2);
    EXPECT_EQ(data->gameEndState, KQ::GameEndState::GameEnd);
    EXPECT_EQ(Stored("AdInfo")["gameEndCount"]["val"], ends + 1);
    EXPECT_EQ(Stored("UserInfo")["block"]["val"], blocks + 2);
}

TEST_F(GameOverFlowTest, ANewGameClearsTheAwardMarkInTheSameStoreAsTheFreshGame) {
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    user.getOnceBlock->val = true;
    KQ::GameDataManager2::Instance()->SaveCache(KQ::DataType::UserInfo);
    store->together.clear();
    controller->ResetGame();
    // the mark was not stored cleared on its own before the fresh game
    EXPECT_TRUE(Stored("UserInfo")["getOnceBlock"]["val"].get<bool>() == false);
    ASSERT_FALSE(store->together.empty());
    EXPECT_EQ(store->together.back(), (std::vector<std::string>{"GameSituation", "UserInfo"}));
    EXPECT_FALSE(Stored("GameSituation")["shapeDataList"].empty());
}

TEST_F(GameOverFlowTest, TheHighScoreTextIsSpentInTheStoreOfThePlacementThatShowsIt) {
    data->isShowBestScore = true;
    data->score = 10'000;  // above the stored best
    controller->LineCheck(1);
    EXPECT_EQ(controller->showCongTextType, KQ::UI::CongTextType::HighScore);
    controller->SaveInGameData();  // the placement's store
    EXPECT_FALSE(Stored("GameSituation")["saveInGameData"]["isShowBestScore"].get<bool>())
        << "a kill now would show the high-score text a second time in this game";
}

}  // namespace
}  // namespace KQ::Test
