// The title as start-up builds it: the first popups a player sees on arrival, in their order,
// and the shelf torn down while it is being scrolled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "lib/SingletonRegistry.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "save/SaveJson.h"
#include "sdb/SdbLoader.h"
#include "startup/GameStartup.h"
#include "ui/StandInPopup.h"
#include "ui/WholeGameFixture.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/TitleScene.h"
#include "ui/toy/ToyCollectionScrollView2.h"

namespace KQ::Test {
namespace {

using KQ::Scene::SceneType;
using KQ::UI::PopupType;

class TitleSceneTest : public WholeGameTest {
  protected:
    void SetUp() override {
        WholeGameTest::SetUp();  // on day 358
        if (HasFatalFailure()) return;
        title = game.title;
        scenes = game.scenes;
        // the collection's own popups are not part of this test
        StandInPopup::Register(PopupType::CollectionTutoPopup, &opened);
        StandInPopup::Register(PopupType::GetNewToyPopup, &opened);
        auto& user = User();
        if (user.userSoundInfo) user.userSoundInfo->bgmOn = false;  // no music to wait for
        user.isFirstTutorial->val = false;
    }
    void Arrive() {
        scenes->ChangeScene(SceneType::TitleScene);
        RunFor(2);
        ASSERT_EQ(scenes->CurrSceneType(), SceneType::TitleScene);
    }
    std::vector<PopupType> Stack() const { return popups->PopupStack(); }
    /// Closes the top popup and lets the next one open.
    void CloseTop() {
        popups->PopHidePopup();
        RunFor(1.5f);
    }

    KQ::Scene::TitleScene* title = nullptr;
    KQ::Scene::GameSceneManager* scenes = nullptr;
    std::vector<std::string> opened;
};

TEST_F(TitleSceneTest, ANewPlayerGetsTheDailyRewardThenTheLessonThenTheFirstToyOneAfterTheOther) {
    Arrive();
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::DailyRewardPopup}));
    // The queue holds only the popups still waiting; the one on screen is on the stack.
    EXPECT_EQ(std::vector<PopupType>(popups->PopupQueue().begin(), popups->PopupQueue().end()),
              (std::vector<PopupType>{PopupType::CollectionTutoPopup, PopupType::GetNewToyPopup}));
    EXPECT_TRUE(opened.empty());
    // the shelf is built behind them: two free cells and the places to come
    EXPECT_EQ(title->toyCollectionScrollView->Models().size(), 15u);

    CloseTop();
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::CollectionTutoPopup}));
    CloseTop();
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::GetNewToyPopup}));
    CloseTop();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(opened, (std::vector<std::string>{"CollectionTutoPopup", "GetNewToyPopup"}));
}

TEST_F(TitleSceneTest, APlayerWhoPlayedTheLessonGetsTheDailyRewardOnceADayAndNoLesson) {
    // This one flag takes both the lesson and the first toy out of the queue.
    User().isPlayedCollectionTuto->val = true;
    Arrive();
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::DailyRewardPopup}));
    EXPECT_TRUE(popups->PopupQueue().empty());
    CloseTop();
    EXPECT_TRUE(Stack().empty());

    // a game and back on the same day
    scenes->ChangeScene(SceneType::InGameScene);
    RunFor(3);
    ASSERT_EQ(scenes->CurrSceneType(), SceneType::InGameScene);
    EXPECT_TRUE(title->toyCollectionScrollView->Models().empty()) << "the shelf lets go while away";
    Arrive();
    // Time for a late popup to open, so the empty stack is not just a matter of looking too early.
    RunFor(1);
    EXPECT_TRUE(Stack().empty());
    EXPECT_TRUE(popups->PopupQueue().empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(title->toyCollectionScrollView->Models().size(), 15u);
}

TEST_F(TitleSceneTest, TheGameCanGoWhileTheShelfIsScrolling) {
    User().isPlayedCollectionTuto->val = true;
    // Equal to the fixed clock's day, so the daily reward counts as already shown.
    User().lastDailyPopupDayOfYear->val = 358;  // no popup over the shelf
    std::vector<KQ::ToyData> cells;
    // Twelve part-filled toys, 5 of 20 blocks each, give the shelf rows to scroll.
    for (int32_t t = 0; t < 12; ++t) {
        KQ::ToyData d(t, KQ::CellType::Toy);
        d.curBlockCount = 5;
        d.blockCountMax = 20;
        cells.push_back(d);
    }
    User().toyIdList = std::make_shared<std::vector<KQ::ToyData>>(cells);
    Arrive();
    ASSERT_TRUE(Stack().empty());
    auto* view = title->toyCollectionScrollView->ScrollView();
    const engine::Vec2 at = CentreOf(*view);
    Down(at);
    // Six moves of 60 end at 360, where the finger lifts without a pause, so the view keeps its
    // speed.
    for (int i = 1; i <= 6; ++i) Move(at + engine::Vec2{0, 60.f * float(i)});
    Up(at + engine::Vec2{0, 360});
    Frames(2);
    ASSERT_NE(view->Velocity().y, 0.f) << "still coasting";
    // This second press is not released before the reset, so the drag is still held when the nodes
    // go.
    Down(at);
    Move(at + engine::Vec2{0, 40});  // and a finger on it again
    // everything goes at once, mid-drag, rows and portraits in use
    engine::Engine::Get().Reset();
    // The singletons go after the nodes. From here on the pointers to the title, the managers and
    // the view must not be used.
    KQ::Util::SingletonRegistry::ResetAllForTests();
    Frames(3);
    // The release arrives with the shelf gone. Nothing is compared here: the test passes by
    // getting through.
    Up(at);
}

}  // namespace
}  // namespace KQ::Test
