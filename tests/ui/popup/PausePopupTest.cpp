// The pause menu over the real play scene: each button does what it says, nothing before the
// menu is shown, and the restart keeps a game with points from being thrown away unanswered.
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/Clock.h"
#include "logic/InGameController.h"
#include "save/GameDataManager2.h"
#include "ui/popup/MenuPopups.h"
#include "ui/scene/PlaySceneFixture.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;

class PausePopupTest : public PlaySceneTest {
  protected:
    // The menus are registered before the scene is built, and the controller is taken after
    // OpenAndPlay, when the scene is in play. The subscription is kept in a member, so that end
    // states are recorded for the length of the test.
    void SetUp() override {
        PlaySceneTest::SetUp();
        mgr = KQ::UI::PopupManager::Instance();
        const auto menus = KQ::UI::MenuPopups::Register(*mgr);
        popup = menus.pause;
        // Counting replaces the real change to the title, so the home button can be tested while
        // the play scene stays up.
        popup->goToTitle = [this] { ++titleChanges; };
        BuildScene();
        // the popup layer lies above the screens, as at start-up
        mgr->GetPopupLayer().SetAsLastSibling();
        OpenAndPlay();
        controller = scene->ingameController;
        endStates = controller->OnGameOverState.Add([this](KQ::GameEndState s) { ends.push_back(s); });
    }
    void TearDown() override {
        // Undoes the fixed time set by the home test, so that later tests run on the normal clock
        // again.
        engine::Clock::Reset();
        PlaySceneTest::TearDown();
    }
    void Open() {
        mgr->ShowPopup(PopupType::PausePopup);
        RunFor(0.5f);
        ASSERT_TRUE(popup->isShown());
    }
    // Runs three times as long as Open does, so that what the button sets off has settled before
    // the checks.
    void Press(KQ::Base::ButtonBase* b) {
        Tap(CentreOf(*b));
        RunFor(1.5f);
    }

    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::PausePopup* popup = nullptr;
    KQ::Logic::InGameController* controller = nullptr;
    int titleChanges = 0;
    std::vector<KQ::GameEndState> ends;
    engine::Subscription endStates;
};

TEST_F(PausePopupTest, RestartWithoutPointsStartsAFreshGameAtOnce) {
    Open();
    // Cleared after the opening, so the single store counted below comes from the restart itself.
    store->gameStores.clear();
    Press(popup->restartButton);
    EXPECT_TRUE(mgr->PopupStack().empty());
    EXPECT_TRUE(ends.empty()) << "no game-over flow for a game without points";
    ASSERT_EQ(store->gameStores.size(), 1u);
    const auto stored = nlohmann::json::parse(store->gameStores[0]);
    EXPECT_EQ(stored["shapeDataList"].size(), 3u);
    EXPECT_EQ(data->gameEndState, KQ::GameEndState::None);
    EXPECT_FALSE(data->isReviveRespone);
}

TEST_F(PausePopupTest, RestartWithPointsEndsTheGameWithoutARevive) {
    data->Score(120);
    Open();
    Press(popup->restartButton);
    EXPECT_TRUE(data->isReviveRespone);
    ASSERT_EQ(ends, std::vector<KQ::GameEndState>{KQ::GameEndState::GameEnd});
    // Compares whole stacks: the pause menu must not be left alone, nor the ad popup be the one
    // that opened. Which popup follows instead is left open.
    EXPECT_NE(mgr->PopupStack(), std::vector<PopupType>{PopupType::PausePopup});
    EXPECT_NE(mgr->PopupStack(), std::vector<PopupType>{PopupType::GameOverAdPopup});
}

TEST_F(PausePopupTest, HomeStampsTheLeavingTimeStoresItAndGoesToTheTitle) {
    const auto t = std::chrono::system_clock::time_point{} + std::chrono::seconds{1'800'000'000};
    engine::Clock::SetFixed(t);
    Open();
    Press(popup->homeButton);
    EXPECT_EQ(titleChanges, 1);
    EXPECT_TRUE(mgr->PopupStack().empty()) << "closed before the scene changes";
    auto* dm = KQ::GameDataManager2::Instance();
    // Loads the saved record back instead of reading the cached one, so the test fails if the time
    // was stamped but not stored. With the clock fixed, the stored time can be compared exactly.
    const KQ::AdInfo stored = dm->LoadDataFromJson(KQ::DataType::AdInfo, KQ::AdInfo::MakeDefault());
    ASSERT_TRUE(stored.outDateTime);
    EXPECT_EQ(stored.outDateTime->val, t);
}

TEST_F(PausePopupTest, ResumeCloseAndBackKeyReturnToPlay) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"resume", [this] { Press(popup->resumeButton); }},
        {"close", [this] { Press(popup->closeButton); }},
        {"back key",
         [this] {
             mgr->OnPressedBackKey();
             RunFor(1.5f);
         }},
    };
    for (const auto& [name, act] : ways) {
        SCOPED_TRACE(name);
        // Cleared before the menu opens, so a store made by the opening would fail the check below
        // as well as one made by the closing.
        store->gameStores.clear();
        Open();
        act();
        EXPECT_TRUE(mgr->PopupStack().empty());
        EXPECT_TRUE(scene->IsPlaying());
        EXPECT_TRUE(store->gameStores.empty());
        EXPECT_TRUE(ends.empty());
        EXPECT_EQ(titleChanges, 0);
    }
}

TEST_F(PausePopupTest, TheSettingsOpenOverTheMenu) {
    Open();
    Press(popup->settingButton);
    EXPECT_EQ(mgr->PopupStack(), (std::vector<PopupType>{PopupType::PausePopup, PopupType::SettingPopup}));
    mgr->OnPressedBackKey();
    RunFor(1);
    EXPECT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::PausePopup});
}

TEST_F(PausePopupTest, ButtonsWaitForTheOpeningAnimation) {
    // With points on the board a restart that got through would show up in ends; a home press
    // would raise titleChanges, a resume would empty the stack and the settings would add to it.
    data->Score(120);
    for (const char* name : {"Reset", "GoHome", "Resume", "Toy"}) {
        SCOPED_TRACE(name);
        mgr->ShowPopup(PopupType::PausePopup);
        Frames(2);
        ASSERT_FALSE(popup->isShown());
        // Calls the handlers directly instead of tapping, so the popup itself has to refuse them
        // while isShown is still false, whatever the pointer handling does.
        popup->OnPressedPausePopupButton(name);
        popup->OnPressedSettingButton();
        RunFor(1.5f);
        EXPECT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::PausePopup});
        EXPECT_TRUE(ends.empty());
        EXPECT_EQ(titleChanges, 0);
        mgr->PopHidePopup();
        RunFor(1);
    }
    // the ones that do nothing, and unknown names, leave the menu open
    Open();
    for (const char* name : {"Shop", "Ranking", "Nothing", ""}) popup->OnPressedPausePopupButton(name);
    RunFor(1);
    EXPECT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::PausePopup});
}

}  // namespace
}  // namespace KQ::Test
