// The score view: what its cells show, when a best score is stored, when the pause button opens
// the pause menu, and how it looks.
#include <memory>
#include <string>

#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Screen.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "services/skin/SkinManager.h"
#include "ui/ShotFixture.h"
#include "ui/UiTestFixture.h"
#include "ui/base/ButtonBase.h"
#include "ui/popup/MessagePopup.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/HudShots.h"
#include "ui/scene/ScoreCell.h"
#include "ui/scene/TopArea.h"

namespace KQ::Test {
namespace {

using KQ::Logic::InGameData;
using KQ::UI::PopupType;

// Runs the score view on a real save manager, skin manager and popup manager over an in-memory
// store, with a plain message popup standing in for the pause menu.
class TopAreaTest : public UiTest {
  protected:
    // The memory store goes in before the save manager starts, because that start reads the record
    // from it. The game data is reset before BuildView, which hands its instance to the view.
    void SetUp() override {
        UiTest::SetUp();
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        InGameData::ResetForTests();
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        KQ::SkinManager::Instance()->InitSkinManager();
        auto* popups = KQ::UI::PopupManager::Instance();
        popups->CreatePopupLayer(Root());
        popups->AddPopup<KQ::UI::MessagePopup>(PopupType::PausePopup, "Pause", "Paused");
        popups->InitPopupManager();
        BuildView();
    }
    void TearDown() override {
        InGameData::ResetForTests();
        engine::PrefStore::Install(nullptr);
        UiTest::TearDown();
    }
    // Sets canvas and top to a new view. SetUp calls it once, and the screenshot test again after
    // destroying the first canvas, so pointers taken from the earlier view must not be kept.
    void BuildView() {
        canvas = Root().AddChild<engine::Canvas>("Canvas", engine::Vec2{1080, 1920},
                                                 KQ::Util::GameUtil::GetScaleMatch());
        canvas->SetAsFirstSibling();  // under the popup layer
        top = static_cast<KQ::UI::TopArea*>(canvas->Adopt(KQ::UI::TopArea::Create()));
        // The view works on the same game data the tests write to, and has it before PreInit runs.
        top->inGameData = InGameData::Instance();
        top->PreInit();
        Frames(1);  // the canvas takes its scale
    }
    // Reads the text the cell shows, not the number behind it, so a score held back during an
    // animation still reads as the old one.
    static std::string Best(const KQ::UI::TopArea& t) { return t.bestScoreCell->scoreText->GetText(); }
    static std::string Curr(const KQ::UI::TopArea& t) { return t.currScoreCell->scoreText->GetText(); }

    engine::Canvas* canvas = nullptr;
    KQ::UI::TopArea* top = nullptr;
};

TEST_F(TopAreaTest, ShowsTheScoresAndTheBestOfTheGamesStartUntilTheGameEnds) {
    KQ::GameDataManager2::Instance()->userInfo_Cache.highScore = KQ::MakeSave<int32_t>(500);
    top->InitTopArea(500, 120);
    EXPECT_EQ(Best(*top), "500");
    EXPECT_EQ(Curr(*top), "120");
    EXPECT_FALSE(InGameData::Instance()->isBestScore);

    top->SetScore(180, true, true, 120);  // a clearing: shown when its animation is over
    EXPECT_EQ(Curr(*top), "120");
    top->SetScore(180, false, true, 120);
    EXPECT_EQ(Curr(*top), "180");
    EXPECT_EQ(Best(*top), "500");
    // 530 already beats the 500 the game began with, yet only the current cell moves. The best
    // cell follows at OnGameEnd.
    top->SetScore(530, false, true, 180);
    EXPECT_EQ(Curr(*top), "530");
    EXPECT_EQ(Best(*top), "500") << "the best cell keeps the best the game began with";
    EXPECT_EQ(top->StartBestScore(), 500) << "the stored best changes only at the end of the game";
    EXPECT_EQ(engine::StateDump::Build()["shownScore"], 530);
    // OnGameEnd takes the final score from the game data, not from the last SetScore, so the test
    // has to set it here.
    InGameData::Instance()->score = 530;
    top->OnGameEnd();
    EXPECT_EQ(Best(*top), "530") << "the game is over: its new best is the best";

    top->Release();
    EXPECT_EQ(Best(*top), "0");
    EXPECT_EQ(Curr(*top), "0");
    EXPECT_EQ(engine::StateDump::Build()["shownScore"], 0);

    // a resumed game already past the stored best
    top->InitTopArea(530, 700);
    EXPECT_EQ(Best(*top), "530");
    EXPECT_EQ(Curr(*top), "700");
}

// The comparison is strict: 500 against a best of 500 stores nothing, while 501 does. Both ways of
// saving are covered, SaveBestScore with 499 and 501, OnGameEnd with 500 and 640.
TEST_F(TopAreaTest, OnlyAScoreAboveTheBestIsStored) {
    struct Case {
        int32_t score;
        bool stored;
        bool atGameEnd;
    };
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    for (const Case c :
         {Case{499, false, false}, Case{500, false, true}, Case{501, true, false}, Case{640, true, true}}) {
        SCOPED_TRACE(c.score);
        user.highScore = KQ::MakeSave<int32_t>(500);
        // Writes the 500 to the store as well, so that the reload below finds it when the case
        // stores nothing, whatever the case before left there.
        KQ::GameDataManager2::Instance()->SaveCache(KQ::DataType::UserInfo);
        auto* data = InGameData::Instance();
        top->InitTopArea(500, 0);
        data->score = c.score;
        if (c.atGameEnd)
            top->OnGameEnd();
        else
            top->SaveBestScore();
        EXPECT_EQ(data->isBestScore, c.stored);
        EXPECT_EQ(user.highScore->val, c.stored ? c.score : 500);
        // what is stored survives a reload of the record
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        // The check above could pass on the cache alone. After the reload the value must come from
        // the store: 501 for the third case, still 500 for the second.
        EXPECT_EQ(KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val, c.stored ? c.score : 500);
    }
}

// The first case meets every condition and each later one breaks just one of them, so a failure
// names the condition that was ignored.
TEST_F(TopAreaTest, ThePauseButtonOpensThePauseMenuOnlyWhenPlayMayBePaused) {
    struct Case {
        const char* what;
        bool initialised, backKey, tutorial, opens;
    };
    bool backKey = true;
    // Captured by reference, so setting backKey in the loop changes the answer for the next tap
    // without installing a new callback.
    top->isBackKeyEnabled = [&backKey] { return backKey; };
    auto* popups = KQ::UI::PopupManager::Instance();
    for (const Case c :
         {Case{"in play", true, true, false, true}, Case{"before the game", false, true, false, false},
          Case{"back key off", true, false, false, false}, Case{"tutorial", true, true, true, false}}) {
        SCOPED_TRACE(c.what);
        if (c.initialised)
            top->InitTopArea(0, 0);
        else
            top->Release();
        backKey = c.backKey;
        InGameData::Instance()->isTutorial = c.tutorial;
        Tap(CentreOf(*top->pauseButton));
        RunFor(0.5f);
        // The emptiness test must come first, since back() on an empty stack is undefined.
        const bool open =
            !popups->PopupStack().empty() && popups->PopupStack().back() == PopupType::PausePopup;
        EXPECT_EQ(open, c.opens);
        if (open) {
            popups->PopHidePopup();
            RunFor(0.5f);
        }
        // A popup left open would spoil the cases after it, so the test stops here instead of
        // going on.
        ASSERT_TRUE(popups->PopupStack().empty());
    }
}

TEST_F(TopAreaTest, LooksLikeAScoreBandWithItsPauseButton) {
    canvas->Destroy();
    Frames(1);
    // The size changes before the view is built again, so that the canvas is made for the 540 x
    // 960 picture.
    engine::Screen::SetSize(540, 960);
    BuildView();
    auto* bg = canvas->AddChild<engine::Image>("Background", engine::SpriteCanvas::White());
    bg->StretchToParent();
    bg->SetColor(KQ::SkinManager::Instance()->GetUISkinColor(KQ::Sdb::UISkinObjectType::BackGround));
    // Added last, it would otherwise be drawn over the score view.
    bg->SetAsFirstSibling();
    top->InitTopArea(2480, 1150);
    top->SetScore(1260, false, true, 1150);
    RunFor(0.1f);  // mid-punch

    engine::headless::OffscreenRenderer r(540, 960);
    ASSERT_TRUE(r.Ok()) << r.Error();
    RenderShot(r, "top_area");
    const engine::Color back = bg->GetColor();
    // Ink is a pixel that differs from the background colour by more than the tolerance, so the
    // counts hold for whatever colours the skin gives.
    auto ink = [&back](engine::Color c) { return !Near(c, back, 0.1f); };
    // the band holds the top sixth of the screen: drawn inside it, nothing under it
    EXPECT_GT(CountPixels(r, 180, 860, 360, 930, ink), 600) << "the current score";
    EXPECT_GT(CountPixels(r, 22, 867, 78, 923, ink), 300) << "the pause button";
    EXPECT_GT(CountPixels(r, 25, 812, 265, 848, ink), 300) << "the best score";
    // y runs upwards from the bottom edge. The top sixth of 960 starts at 800, so the area up to
    // 790 must be bare, with 10 pixels to spare.
    EXPECT_EQ(CountPixels(r, 0, 0, 540, 790, ink), 0);
    // each part in its place: the pause button fills its rectangle, the scores stay in their cells
    Shots shots("blockyard-hud");
    shots.Shoot("top_area");
    EXPECT_DRAWS_ITS_RECT(shots, *top->pauseButton, 2);
    for (KQ::UI::ScoreCell* cell : {top->currScoreCell, top->bestScoreCell}) {
        const PixelBox drawn = shots.DrawnBy(*cell), place = Shots::RectOf(*cell);
        // Checked on its own, so that a cell that draws nothing is reported as such.
        EXPECT_FALSE(drawn.Empty()) << cell->Name();
        EXPECT_TRUE(drawn.Inside(place, 2)) << cell->Name() << " draws " << drawn << " in " << place;
    }
    // With y running upwards, the larger y0 is the higher cell.
    EXPECT_GT(Shots::RectOf(*top->currScoreCell).y0, Shots::RectOf(*top->bestScoreCell).y0)
        << "the best under the score";
}

}  // namespace
}  // namespace KQ::Test
