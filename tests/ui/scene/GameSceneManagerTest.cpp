// Scene changes and the back key: the order of a change's hooks, the requests a change drops,
// where the back key goes, and the splash's hand-over to the title.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Input.h"
#include "ui/UiTestFixture.h"
#include "ui/base/SceneBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/BackKeyManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/SplashScene.h"

namespace KQ::Test {
namespace {

using KQ::Scene::BackKeyManager;
using KQ::Scene::GameSceneManager;
using KQ::Scene::SceneType;

std::vector<std::string> g_log;

// A scene whose ShowWill takes `showFrames` frames; every hook is logged with the back key's
// state at that moment.
class FakeScene : public KQ::Base::SceneBase {
  public:
    FakeScene(std::string name, int showFrames) : SceneBase(std::move(name)), showFrames_(showFrames) {}
    engine::Routine ShowWill() override {
        Log("ShowWill");
        co_await SceneBase::ShowWill();
        for (int i = 0; i < showFrames_; ++i) co_await engine::NextFrame{};
    }
    void ShowDone() override { Log("ShowDone"); }
    engine::Routine DimissWill() override {
        Log("DimissWill");
        co_await SceneBase::DimissWill();
    }
    void DismissDone() override {
        Log("DismissDone");
        SceneBase::DismissDone();
    }
    void OnPressedBackKey() override { Log("BackKey"); }

  private:
    void Log(const std::string& hook) {
        const bool keys = BackKeyManager::Existing() ? BackKeyManager::Existing()->isEnable : true;
        g_log.push_back(Name() + "." + hook + (keys ? "" : " (keys off)"));
    }
    int showFrames_;
};

class GameSceneManagerTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        g_log.clear();
        popups = KQ::UI::PopupManager::Instance();
        popups->CreatePopupLayer(Root());
        popups->InitPopupManager();
        title = Root().AddChild<FakeScene>("Title", 3);
        play = Root().AddChild<FakeScene>("Play", 5);
        mgr = GameSceneManager::Instance();
        mgr->sceneDic = {{SceneType::TitleScene, title}, {SceneType::InGameScene, play}};
        mgr->InitSceneManager();
        BackKeyManager::Instance()->InitBackKeyManager();
    }
    void Back() {
        engine::Input::QueueBackKey();
        Frames(2);
    }

    KQ::UI::PopupManager* popups = nullptr;
    FakeScene* title = nullptr;
    FakeScene* play = nullptr;
    GameSceneManager* mgr = nullptr;
};

TEST_F(GameSceneManagerTest, AChangeRunsTheHooksInOrderAndDropsRequestsMadeMeanwhile) {
    EXPECT_EQ(mgr->CurrSceneType(), SceneType::None);
    EXPECT_EQ(mgr->GetCurrScene(), nullptr);
    mgr->ChangeScene(SceneType::TitleScene);
    mgr->ChangeScene(SceneType::InGameScene);  // same frame: dropped
    Frames(10);
    EXPECT_EQ(mgr->CurrSceneType(), SceneType::TitleScene);
    EXPECT_EQ((std::vector<std::string>{"Title.ShowWill", "Title.ShowDone"}), g_log);

    g_log.clear();
    mgr->ChangeScene(SceneType::TitleScene);  // already on screen
    Frames(3);
    EXPECT_TRUE(g_log.empty());

    mgr->ChangeScene(SceneType::InGameScene);
    Frames(3);
    mgr->ChangeScene(SceneType::TitleScene);  // during the change: dropped, not queued
    Frames(20);
    EXPECT_EQ(mgr->CurrSceneType(), SceneType::InGameScene);
    EXPECT_FALSE(mgr->isTransition);
    // the back key is off from the old scene's DismissDone until just before the new ShowDone
    EXPECT_EQ((std::vector<std::string>{"Title.DimissWill", "Title.DismissDone", "Play.ShowWill (keys off)",
                                        "Play.ShowDone"}),
              g_log);
}

TEST_F(GameSceneManagerTest, TheBackKeyGoesToTheSceneOnScreenAndNowhereDuringAChange) {
    mgr->ChangeScene(SceneType::TitleScene);
    Frames(10);
    g_log.clear();
    Back();
    EXPECT_EQ((std::vector<std::string>{"Title.BackKey"}), g_log);

    g_log.clear();
    mgr->ChangeScene(SceneType::InGameScene);
    Frames(3);  // in the play scene's ShowWill
    Back();
    Frames(10);
    EXPECT_EQ((std::vector<std::string>{"Title.DimissWill", "Title.DismissDone", "Play.ShowWill (keys off)",
                                        "Play.ShowDone"}),
              g_log);
    g_log.clear();
    Back();
    EXPECT_EQ((std::vector<std::string>{"Play.BackKey"}), g_log);
}

TEST_F(GameSceneManagerTest, TheSplashHandsOverToTheTitleOnce3Point5SecondsAfterItIsShown) {
    auto* splash = Root().AddChild<KQ::Scene::SplashScene>();
    mgr->sceneDic[SceneType::SplashScene] = splash;
    splash->PreInit();
    mgr->ChangeScene(SceneType::SplashScene);
    Frames(3);  // ShowWill waits a frame: ShowDone has run
    ASSERT_EQ(mgr->CurrSceneType(), SceneType::SplashScene);
    Back();  // the splash takes no back key
    EXPECT_TRUE(g_log.empty());
    RunFor(KQ::Scene::SplashScene::kSplashSeconds - 0.2f);
    EXPECT_EQ(mgr->CurrSceneType(), SceneType::SplashScene);
    RunFor(0.5f);
    EXPECT_EQ(mgr->CurrSceneType(), SceneType::TitleScene);
    RunFor(5.f);
    int titleShows = 0;
    for (const auto& l : g_log) titleShows += l.rfind("Title.ShowWill", 0) == 0;
    EXPECT_EQ(titleShows, 1);
}

}  // namespace
}  // namespace KQ::Test
