// The first-game lesson on the real play screen, played through the pointer as a player plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/StateDump.h"
#include "logic/ChangeItem.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "ui/StandInPopup.h"
#include "ui/base/ButtonBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/BackKeyManager.h"
#include "ui/scene/PlaySceneFixture.h"
#include "ui/tutorial/ItemTutorial.h"
#include "ui/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialPopup.h"

namespace KQ::Test {
namespace {

using KQ::Logic::IntVec2;
using KQ::Tutorial::TutorialController;

class LessonTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        popup = KQ::Tutorial::TutorialPopup::Register(*KQ::UI::PopupManager::Instance());
        popup->PreInit();
        keys = KQ::Scene::BackKeyManager::Instance();
        BuildScene();
        KQ::UI::PopupManager::Instance()->GetPopupLayer().SetAsLastSibling();  // popups over the screen
        scene->ingameController->tutorialPrefab = []() -> std::unique_ptr<KQ::Base::KQObject> {
            return TutorialController::Create();
        };
    }
    TutorialController* Lesson() const {
        return dynamic_cast<TutorialController*>(scene->ingameController->TutorialView());
    }
    int Step() const { return Lesson() ? Lesson()->Step() : -1; }
    /// Opens the screen of a new player and runs until the lesson's tray is at rest.
    void OpenLesson() {
        scene->Open();
        for (int f = 0;
             f < 400 && !(scene->IsInLesson() && Step() == 2 && !scene->Generator()->IsShowingAnimation());
             ++f)
            Frames(1);
        ASSERT_EQ(Step(), 2);
    }
    void TapSlot(int slot) {
        KQ::Logic::Shape* s = scene->ShapeInSlot(slot);
        ASSERT_NE(s, nullptr);
        const engine::Vec3 p = s->Position();
        Tap({p.x, p.y});
    }
    /// Presses the piece in `slot`, moves it so that its grid's top-left block is over `cell`,
    /// and lets go, as a finger does.
    void DragSlotTo(int slot, IntVec2 cell) {
        KQ::Logic::Shape* s = scene->ShapeInSlot(slot);
        ASSERT_NE(s, nullptr);
        auto* board = scene->Board();
        const int w = s->GridWidth(), h = s->GridHeight();
        const engine::Vec2 a = board->GetBoardLocalPosByPos(cell);
        const engine::Vec2 b = board->GetBoardLocalPosByPos({cell.x + w - 1, cell.y + h - 1});
        engine::Vec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        if (w % 2 == 0) centre.x -= 1;
        if (h % 2 == 0) centre.y += 1;
        const engine::Vec2 target = board->TransformPoint(centre);
        const engine::Vec3 start = s->Position();
        Down({start.x, start.y});
        Frames(1);
        const engine::Vec2 o = s->Parent()->TransformPoint({0, 0});
        const engine::Vec2 up = s->Parent()->TransformPoint({0, s->fingerShowHeight});
        const engine::Vec2 finger{target.x - (up.x - o.x), target.y - (up.y - o.y)};
        for (int i = 1; i <= 12; ++i)
            Move(engine::Lerp({start.x, start.y}, finger, static_cast<float>(i) / 12));
        Frames(2);
        Up(finger);
        Frames(2);
    }
    std::vector<std::string> SlotRows(int slot) const {
        std::vector<std::string> rows;
        const auto flags = scene->ShapeInSlot(slot)->GetCurrentFlags();
        for (size_t y = 0; y < flags[0].size(); ++y) {
            std::string r;
            for (const auto& col : flags) r += col[y] ? '#' : '.';
            rows.push_back(r);
        }
        return rows;
    }
    void RunUntilStep(int step, float seconds) {
        for (int f = 0; f < static_cast<int>(seconds / kDt) && Step() != step && Step() != -1; ++f) Frames(1);
        ASSERT_EQ(Step(), step);
    }

    KQ::Tutorial::TutorialPopup* popup = nullptr;
    KQ::Scene::BackKeyManager* keys = nullptr;
};

TEST_F(LessonTest, ANewPlayerPlaysTheLessonThroughToAFreshGame) {
    OpenLesson();
    const size_t storesBefore = store->gameStores.size();
    EXPECT_FALSE(keys->isEnable);
    // the lesson's tray: the T and the square, the third slot empty
    ASSERT_NE(scene->ShapeInSlot(0), nullptr);
    EXPECT_EQ(scene->ShapeInSlot(0)->shapeID, 2);
    EXPECT_EQ(scene->ShapeInSlot(1)->shapeID, 10);
    EXPECT_EQ(scene->ShapeInSlot(2), nullptr);

    // one turn does not release the piece; the second does
    TapSlot(0);
    RunFor(0.4f);
    EXPECT_EQ(Step(), 2);
    TapSlot(0);
    RunFor(0.4f);
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Lesson()->OpenCells(), TutorialController::unlockPos1);

    // a drop anywhere else is refused: the piece goes back and the step stays
    DragSlotTo(0, {0, 7});
    RunFor(0.5f);
    EXPECT_EQ(Step(), 3);
    ASSERT_NE(scene->ShapeInSlot(0), nullptr);
    EXPECT_EQ(scene->Board()->tutoDragCount, 0);

    // on its cells it clears rows 4 and 5; the back key stays off after the clearing
    DragSlotTo(0, {7, 4});
    RunUntilStep(6, 4);
    EXPECT_FALSE(keys->isEnable);
    EXPECT_EQ(Lesson()->OpenCells(), TutorialController::unlockPos2);
    DragSlotTo(1, {3, 4});
    RunUntilStep(7, 5);
    EXPECT_TRUE(scene->Board()->IsClear());
    EXPECT_EQ(scene->ShapeInSlot(0), nullptr);  // no tray is dealt in the lesson

    // a tap on the popup turns its page at once; the next one closes it
    for (int f = 0; f < 60 && !popup->isShown(); ++f) Frames(1);
    Tap(CentreOf(*popup->tapButton));
    Frames(2);
    EXPECT_EQ(Step(), 8);
    EXPECT_EQ(popup->currIdx, 1);
    Tap(CentreOf(*popup->tapButton));
    RunUntilStep(9, 1);
    EXPECT_FALSE(keys->isEnable);
    for (int f = 0; f < 600 && scene->ingameController->IsTutorialRunning(); ++f) Frames(1);
    ASSERT_FALSE(scene->ingameController->IsTutorialRunning());
    Frames(1);

    // nothing of the lesson was stored; the real game starts fresh and stores its first tray
    UntilPlaying();
    EXPECT_TRUE(keys->isEnable);
    EXPECT_EQ(popup->OnSkipPopup.Count(), 0u);  // the lesson's handler went with it
    EXPECT_FALSE(KQ::GameDataManager2::Instance()->userInfo_Cache.isFirstTutorial->val);
    EXPECT_FALSE(nlohmann::json::parse(store->GetString("UserInfo"))["isFirstTutorial"]["val"].get<bool>());
    ASSERT_EQ(store->gameStores.size(), storesBefore + 1);
    const auto stored = nlohmann::json::parse(store->gameStores.back());
    EXPECT_EQ(stored["shapeDataList"].size(), 3u);
    EXPECT_EQ(stored["saveInGameData"]["currScore"], 0);
    EXPECT_EQ(stored["saveInGameData"]["breakLineCount"], 0);
    EXPECT_EQ(stored["saveInGameData"]["specialGaugeCount"], 0);
    EXPECT_EQ(stored["spawnBoomCount"]["val"], 0);
    EXPECT_EQ(data->score, 0);
    EXPECT_EQ(data->breakLineCount, 0);
    for (int k = 0; k < 3; ++k) EXPECT_NE(scene->ShapeInSlot(k), nullptr) << k;
}

// Turns counted the moment they are made: a third quick tap cannot stand the piece where its
// four cells do not take it.
TEST_F(LessonTest, ThreeQuickTurnsStillLeaveAFinishableLesson) {
    OpenLesson();
    // three taps within one frame
    const engine::Vec3 p = scene->ShapeInSlot(0)->Position();
    for (int k = 0; k < 3; ++k) {
        engine::Input::QueuePointer(engine::Input::RawKind::Down, {p.x, p.y});
        engine::Input::QueuePointer(engine::Input::RawKind::Up, {p.x, p.y});
    }
    Frames(1);
    RunFor(0.5f);
    EXPECT_EQ(SlotRows(0), (std::vector<std::string>{".#.", "###"}));
    DragSlotTo(0, {7, 4});
    RunUntilStep(6, 4);
}

// The explanation is closed only once it is the top popup and nothing moves: with another
// popup over it the lesson waits, and goes on when the player has closed that one.
TEST_F(LessonTest, TheExplanationClosesWhenThePopupOverItHasGone) {
    OpenLesson();
    TapSlot(0);
    RunFor(0.4f);
    TapSlot(0);
    RunFor(0.4f);
    DragSlotTo(0, {7, 4});
    RunUntilStep(6, 4);
    DragSlotTo(1, {3, 4});
    RunUntilStep(8, 10);
    auto* popups = KQ::UI::PopupManager::Instance();
    auto* over = StandInPopup::Register(KQ::UI::PopupType::ShapeUnlockPopup);
    ASSERT_TRUE(popups->ShowPopup(KQ::UI::PopupType::ShapeUnlockPopup, false, 0));
    RunUntilStep(9, 5);
    RunFor(2);
    auto inStack = [&](KQ::UI::PopupType t) {
        const auto& stack = popups->PopupStack();
        return std::find(stack.begin(), stack.end(), t) != stack.end();
    };
    EXPECT_EQ(Step(), 9);
    EXPECT_TRUE(over->isShown()) << "the lesson closed the popup over its own";
    EXPECT_TRUE(inStack(KQ::UI::PopupType::TutorialPopup));
    popups->PopHidePopup();  // the player closes it
    for (int f = 0; f < 600 && scene->ingameController->IsTutorialRunning(); ++f) Frames(1);
    EXPECT_FALSE(scene->ingameController->IsTutorialRunning());
    EXPECT_FALSE(inStack(KQ::UI::PopupType::TutorialPopup));
    EXPECT_TRUE(popups->PopupStack().empty());
}

// A player who has played (or whose lesson ended) plays the real game at once; the change
// item's finger shows the first choice and goes when it ends.
TEST_F(LessonTest, TheItemFingerComesWithTheFirstChoiceAndGoesWithIt) {
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    user.isFirstTutorial->val = false;
    user.coin->val = 1000;
    OpenAndPlay();
    EXPECT_EQ(Lesson(), nullptr);
    auto* aid = dynamic_cast<KQ::Tutorial::ItemTutorial*>(scene->ItemTutorialView());
    ASSERT_NE(aid, nullptr);
    EXPECT_FALSE(aid->isPlaying);
    auto* item = scene->Item();
    Tap(CentreOf(*item->button->button));
    Frames(2);
    EXPECT_TRUE(aid->isPlaying);
    EXPECT_TRUE(aid->tutoFinger->IsTapping());
    Tap(CentreOf(*item->button->button));  // the choice is cancelled
    Frames(2);
    EXPECT_FALSE(aid->isPlaying);
    EXPECT_FALSE(aid->tutoFinger->IsTapping());
    Tap(CentreOf(*item->button->button));
    Frames(2);
    ASSERT_TRUE(aid->isPlaying);
    TapSlot(1);  // the choice is made: the first use is over
    Frames(2);
    EXPECT_FALSE(aid->isPlaying);
    EXPECT_FALSE(user.isItemUseFirst->val);
    Tap(CentreOf(*item->button->button));
    Frames(2);
    EXPECT_FALSE(aid->isPlaying);
}

}  // namespace
}  // namespace KQ::Test
