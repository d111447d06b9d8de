// Shape unlocks reached by one clearing, and what leaving a game stores, on the real play scene.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "sdb/GameSetting.h"
#include "services/ads/AdManager.h"
#include "ui/base/PopupBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/PlaySceneFixture.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;

class GameFlowCasesTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Start();
    }
    void TearDown() override {
        // the stand-in goes with the popup layer; the manager outlives the test
        KQ::UI::PopupManager::Instance()->RegisterPopup(PopupType::ShapeUnlockPopup, nullptr);
        PlaySceneTest::TearDown();
    }
    void Start() {
        BuildScene();
        OpenAndPlay();
        controller = scene->ingameController;
    }
    /// Closes the play scene as a kill would and opens a new one on what is stored.
    void Restart() {
        scene->Destroy();
        Frames(1);
        controller->isInit = false;
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        Start();
    }
    static nlohmann::json Stored(const std::string& key) {
        return nlohmann::json::parse(engine::PrefStore::Current().GetString(key));
    }
    KQ::Logic::InGameController* controller = nullptr;
};

TEST_F(GameFlowCasesTest, AClearingRecordsEveryShapeItUnlocksAndAnnouncesTheLastOnce) {
    // the shape unlock popup is not built yet: a plain popup stands in for it
    auto* popups = KQ::UI::PopupManager::Instance();
    auto* unlockPopup = popups->GetPopupLayer().AddChild<KQ::Base::PopupBase>("ShapeUnlockPopup");
    popups->RegisterPopup(PopupType::ShapeUnlockPopup, unlockPopup);

    // the table unlocks 6, 7, 8 at 10 lines and 9, 10, 11 at 25
    struct Case {
        const char* what;
        std::vector<int32_t> known;  // the user record's list before
        int32_t lines;               // the cleared-line total after the clearing
        std::vector<int32_t> ignore;
        std::vector<int32_t> recorded;
        int32_t announced;  // 0: none
    };
    const Case cases[] = {
        {"one threshold, three shapes", {}, 10, {}, {6, 7, 8}, 8},
        {"two thresholds at once", {}, 25, {}, {6, 7, 8, 9, 10, 11}, 11},
        {"the first already known", {6, 7, 8}, 26, {}, {6, 7, 8, 9, 10, 11}, 11},
        {"the last one not announced", {}, 25, {11}, {6, 7, 8, 9, 10, 11}, 0},
        {"below every threshold", {}, 9, {}, {}, 0},
    };
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    const auto keptIgnore = controller->gameSetting->ignoreUnlockIds;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        user.unblockIdList = std::make_shared<std::vector<int32_t>>(c.known);
        KQ::GameDataManager2::Instance()->SaveCache(KQ::DataType::UserInfo);
        controller->gameSetting->ignoreUnlockIds = c.ignore;
        data->unlockShowShapeID = 0;
        data->breakLineCount = c.lines;
        // what the board does after a clearing of one line
        controller->LineCheck(1);
        controller->LineClearCo = controller->RestartCo(
            controller->LineClearCo, controller->LineClearAnimationRoutine(), "LineClearAnimationRoutine");
        RunFor(3);

        EXPECT_EQ(Stored("UserInfo")["unblockIdList"].get<std::vector<int32_t>>(), c.recorded);
        EXPECT_TRUE(popups->PopupQueue().empty()) << "queued " << popups->PopupQueue().size() << " more";
        if (c.announced) {
            EXPECT_EQ(popups->PopupStack(), std::vector<PopupType>{PopupType::ShapeUnlockPopup});
            EXPECT_EQ(data->unlockShowShapeID, c.announced);
        } else {
            EXPECT_TRUE(popups->PopupStack().empty());
            EXPECT_EQ(data->unlockShowShapeID, 0);
        }
        popups->PopHidePopup();
        RunFor(1);
    }
    controller->gameSetting->ignoreUnlockIds = keptIgnore;
}

TEST_F(GameFlowCasesTest, LeavingAGameStoresItAndAfterARestartOnlyTheFreshGame) {
    // points that no placement has stored yet: only the way out can store them; after a
    // restart the old game's points are stored, and only the fresh game may be stored over them
    enum class Way { Close, Quit, Background };
    struct Case {
        const char* what;
        bool restartFirst;
        float playFor;  // seconds between the restart and the way out
        Way way;
        bool storesThePoints;  // else the fresh game's 0
    };
    const Case cases[] = {
        {"the screen closed", false, 0, Way::Close, true},
        {"the app quit", false, 0, Way::Quit, true},
        {"to the background", false, 0, Way::Background, true},
        {"quit in the frame of a restart", true, 0, Way::Quit, false},
        {"closed after a restart", true, 2, Way::Close, false},
    };
    int32_t points = 700;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (points > 700) Restart();
        points += 11;  // never what an earlier case stored
        data->Score(points);
        if (c.restartFirst) {
            controller->SaveInGameData();  // the old game is stored with its points
            controller->ResetGame();
        }
        RunFor(c.playFor);
        switch (c.way) {
            case Way::Close:
                scene->DismissDone();
                break;
            case Way::Quit:
                engine::Engine::Get().onApplicationQuit.Invoke();
                break;
            case Way::Background:
                engine::Engine::Get().onApplicationPause.Invoke(true);
                break;
        }
        const auto game = Stored("GameSituation");
        EXPECT_EQ(game["saveInGameData"]["currScore"], c.storesThePoints ? points : 0);
        if (c.restartFirst) {
            EXPECT_FALSE(game["shapeDataList"].empty()) << "the fresh game is stored with its tray";
            Restart();
            EXPECT_EQ(data->score, 0) << "the old game came back";
        }
    }
}

TEST_F(GameFlowCasesTest, TheAppAwayForARewardedVideoIsNotThePlayerLeaving) {
    auto* ads = KQ::AdManager::Instance();
    EXPECT_TRUE(ads->isShowBannerDuringBackground) << "set by the play scene";
    auto n = std::make_unique<KQ::Platform::ScriptedAdNetwork>();
    auto* net = n.get();
    ads->SetNetwork(std::move(n));
    std::string error;
    ASSERT_TRUE(ads->InitAdManager(error)) << error;
    net->SetRewardedAvailable(true);
    ads->ShowRewradVideo(KQ::RewardPlacement::CoinReward);
    ASSERT_TRUE(ads->isRewardVideoShown);

    data->Score(733);  // not stored yet
    auto& eng = engine::Engine::Get();
    eng.onApplicationPause.Invoke(true);
    EXPECT_NE(Stored("GameSituation")["saveInGameData"]["currScore"], 733);
    EXPECT_FALSE(KQ::GameDataManager2::Instance()->adInfo_Cache.isFocusOuted->val);
    eng.onApplicationPause.Invoke(false);

    net->FireRewardedClosed();
    Frames(1);
    eng.onApplicationPause.Invoke(true);
    EXPECT_EQ(Stored("GameSituation")["saveInGameData"]["currScore"], 733);
    EXPECT_TRUE(KQ::GameDataManager2::Instance()->adInfo_Cache.isFocusOuted->val);
}

}  // namespace
}  // namespace KQ::Test
