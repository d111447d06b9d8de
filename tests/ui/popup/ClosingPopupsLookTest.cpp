// What the popups that close a game look like: each is drawn by the software renderer and
// written as a PNG (into $BLOCKYARD_SHOTS when set, else a temporary folder) to look at, and each
// part is checked where the layout puts it: the green coin button and the grey video button of
// the revive offer, the gold trophy and score of the celebration, the red carpet of the result in
// best-score mode only.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "sdb/GameSetting.h"
#include "ui/ShotFixture.h"
#include "ui/UiTestFixture.h"
#include "ui/popup/BestScorePopup.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/GameOverAdPopup.h"
#include "ui/popup/GameOverPopup.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Test {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using KQ::UI::PopupType;

class ClosingPopupsLookTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        KQ::Logic::InGameData::ResetForTests();
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        mgr = KQ::UI::PopupManager::Instance();
        mgr->CreatePopupLayer(Root());
        popups = KQ::UI::ClosingPopups::Register(*mgr);
        mgr->InitPopupManager();
    }
    void TearDown() override {
        KQ::Logic::InGameData::ResetForTests();
        engine::PrefStore::Install(nullptr);
        UiTest::TearDown();
    }
    void Open(PopupType type, float seconds) {
        mgr->ShowPopup(type, false, 0);
        RunFor(seconds);
    }

    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::ClosingPopups popups;
    Shots shots{"blockyard-closing"};
};

TEST_F(ClosingPopupsLookTest, TheReviveOfferShowsAGreenCoinButtonAndAGreyVideoButton) {
    Open(PopupType::GameOverAdPopup, 0.6f);
    shots.Shoot("revive-offer");
    auto* p = popups.gameOverAd;
    auto green = [](Color c) { return c.g > 0.6f && c.r < 0.4f && c.b < 0.55f; };
    auto grey = [](Color c) {
        return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.05f && c.r > 0.4f && c.r < 0.7f;
    };
    struct Case {
        KQ::Base::ButtonBase* button;
        std::function<bool(Color)> colour;
    };
    for (const Case& c : {Case{p->coinButton, green}, Case{p->adButton, grey}}) {
        SCOPED_TRACE(c.button->Name());
        // in its place, in its colour just inside its left end, its caption inside it
        EXPECT_DRAWS_ITS_RECT(shots, *c.button, 2);
        const PixelBox r = Shots::RectOf(*c.button);
        EXPECT_TRUE(c.colour(shots.shot.GetPixel(r.x0 + 6, static_cast<int>(r.CentreY()))));
        EXPECT_GT(shots.Find(r, c.colour).count, r.count / 3);
        std::vector<engine::Text*> texts;
        c.button->FindAllInChildren<engine::Text>(texts);
        for (auto* t : texts)
            if (t->ActiveInHierarchy() && !t->GetText().empty()) EXPECT_TEXT_IN_ITS_BOX(shots, *t, 1, 0.f);
    }
}

TEST_F(ClosingPopupsLookTest, TheCelebrationShowsAGoldTrophyAndTheScore) {
    KQ::Logic::InGameData::Instance()->score = 4820;
    Open(PopupType::BestScorePopup, 1.4f);
    shots.Shoot("best-score");
    auto* trophy = popups.bestScore->FindPath("Content/Trophy");
    ASSERT_NE(trophy, nullptr);
    auto gold = [](Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; };
    const PixelBox cup = shots.DrawnBy(*trophy);
    EXPECT_TRUE(cup.Inside(Shots::RectOf(*trophy), 2)) << cup << " in " << Shots::RectOf(*trophy);
    EXPECT_GT(cup.Width(), Shots::RectOf(*trophy).Width() / 2) << cup;
    EXPECT_GT(shots.Find(cup, gold).count, 2000);
    // the score in gold inside its box, under the trophy
    EXPECT_EQ(popups.bestScore->scoreText->GetText(), "4820");
    EXPECT_TEXT_IN_ITS_BOX(shots, *popups.bestScore->scoreText, 1, 0.f);
    EXPECT_GT(shots.Find(Shots::RectOf(*popups.bestScore->scoreText), gold).count, 500);
    EXPECT_LT(shots.DrawnBy(*popups.bestScore->scoreText).y1, cup.y0);
}

TEST_F(ClosingPopupsLookTest, TheResultShowsTheCarpetOnlyForANewBest) {
    KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get()->oneBlockByLine = 10;
    auto* data = KQ::Logic::InGameData::Instance();
    data->score = 2150;
    data->breakLineCount = 64;
    KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val = 3900;
    auto* ribbon = popups.gameOver->carpet->Find("Ribbon");
    auto red = [](Color c) { return c.r > 0.75f && c.g < 0.35f && c.b < 0.4f; };

    Open(PopupType::GameOverPopup, 1.f);
    shots.Shoot("game-over");
    EXPECT_TRUE(shots.DrawnBy(*ribbon).Empty()) << "no carpet";
    mgr->PopHidePopup();
    RunFor(0.3f);

    data->isBestScore = true;
    KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val = 2150;
    Open(PopupType::GameOverPopup, 0.9f);
    shots.Shoot("game-over-best");
    const PixelBox carpet = shots.DrawnBy(*ribbon);
    EXPECT_TRUE(carpet.Inside(Shots::RectOf(*ribbon), 2)) << carpet << " in " << Shots::RectOf(*ribbon);
    EXPECT_GT(shots.Find(carpet, red).count, 3000);
    EXPECT_TRUE(red(shots.CentreOf(*ribbon)));
}

}  // namespace
}  // namespace KQ::Test
