// The end of a game on the real play scene: what is stored together, so that a kill at any
// moment of the flow neither loses nor doubles a game end, an award or the high-score text.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/StateDump.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/GameOverPopup.h"
#include "ui/popup/PopupManager.h"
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

TEST_F(GameOverFlowTest, ANewBestIsStoredInTheStoreOfTheGameEndWithItsMark) {
    // a game that began below a stored best of 500 and ends at 640
    scene->DismissDone();
    KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val = 500;
    KQ::GameDataManager2::Instance()->SaveCache(KQ::DataType::UserInfo);
    scene->Open();
    UntilPlaying();
    data->score = 640;
    data->isReviveRespone = true;
    store->transactions.clear();

    controller->OnGameOver(false, true);

    // one store: a kill can keep neither the best without the end that celebrates it nor the end
    // without its best
    ASSERT_FALSE(store->transactions.empty());
    EXPECT_EQ(store->transactions[0], (std::vector<std::string>{"GameSituation", "UserInfo", "AdInfo"}));
    EXPECT_EQ(Stored("UserInfo")["highScore"]["val"], 640);
    const auto game = Stored("GameSituation")["saveInGameData"];
    EXPECT_EQ(game["gameEndState"], 3);
    EXPECT_TRUE(game["isBestScore"].get<bool>());
}

// A game killed during its best-score celebration (the game's end and its new best stored, the
// popups not closed yet) starts again at its end.
class ResumedGameEndTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        mgr = KQ::UI::PopupManager::Instance();
        popups = KQ::UI::ClosingPopups::Register(*mgr);
        auto* records = KQ::GameDataManager2::Instance();
        records->userInfo_Cache.highScore->val = 640;  // stored with the end
        records->userInfo_Cache.getOnceBlock->val = true;
        records->SaveCache(KQ::DataType::UserInfo);
        KQ::GameSituation game = KQ::GameSituation::MakeDefault(3);
        game.saveInGameData->currScore = 640;
        game.saveInGameData->isReviveRespone = true;
        game.saveInGameData->gameEndState = KQ::GameEndState::GameEnd;
        game.saveInGameData->isBestScore = true;
        game.saveInGameData->isBestScoreCelebrated = celebrated;
        records->SaveDataToJson(KQ::DataType::GameSituation, game);
        BuildScene();
        mgr->GetPopupLayer().SetAsLastSibling();
        scene->Open();
    }
    /// The popup stacks seen over twelve seconds, each once.
    std::vector<std::vector<KQ::UI::PopupType>> StacksSeen() {
        std::vector<std::vector<KQ::UI::PopupType>> seen;
        for (int f = 0; f < 64 * 12; ++f) {
            Frames(1);
            const auto stack = mgr->PopupStack();
            if (!stack.empty() && (seen.empty() || seen.back() != stack)) seen.push_back(stack);
        }
        return seen;
    }
    static bool StoredCelebrated() {
        const auto game = nlohmann::json::parse(engine::PrefStore::Current().GetString("GameSituation"));
        return game["saveInGameData"]["isBestScoreCelebrated"].get<bool>();
    }
    /// Whether the stored game says its celebration was already shown (set before SetUp).
    bool celebrated = false;
    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::ClosingPopups popups;
};

TEST_F(ResumedGameEndTest, CelebratesTheNewBestOnceThenShowsTheResultInBestScoreMode) {
    EXPECT_FALSE(StoredCelebrated());
    const auto seen = StacksSeen();
    using KQ::UI::PopupType;
    const std::vector<std::vector<PopupType>> expected = {{PopupType::BestScorePopup},
                                                          {PopupType::GameOverPopup}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(EffectCount("HighScorePopup"), 1);
    EXPECT_TRUE(popups.gameOver->_isBestScoreMode);
    EXPECT_EQ(engine::StateDump::Build()["popupDetails"].back()["mode"], "BestScore");
    EXPECT_EQ(KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val, 640);
    EXPECT_TRUE(StoredCelebrated());  // a kill from here on shows the result only
}

// A kill after the celebration ended, with the result on screen: the next start shows the result
// only, still as a new best.
class ResumedAfterTheCelebrationTest : public ResumedGameEndTest {
  protected:
    void SetUp() override {
        celebrated = true;
        ResumedGameEndTest::SetUp();
    }
};

TEST_F(ResumedAfterTheCelebrationTest, ShowsOnlyTheResultInBestScoreMode) {
    const auto seen = StacksSeen();
    const std::vector<std::vector<KQ::UI::PopupType>> expected = {{KQ::UI::PopupType::GameOverPopup}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(EffectCount("HighScorePopup"), 0);
    EXPECT_TRUE(popups.gameOver->_isBestScoreMode);
    EXPECT_TRUE(StoredCelebrated());
}

}  // namespace
}  // namespace KQ::Test
