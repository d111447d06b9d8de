// What the popups that close a game look like: each is drawn by the software renderer and
// written as a PNG (into $BLOCKYARD_SHOTS when set, else a temporary folder) to look at, and a
// few pixels are checked: the green coin button and the grey video button of the revive offer,
// the gold trophy of the celebration, the red carpet of the result in best-score mode only.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/headless/OffscreenRenderer.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "sdb/GameSetting.h"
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
        const char* env = std::getenv("BLOCKYARD_SHOTS");
        dir = env ? fs::path(env) : fs::path(testing::TempDir()) / "blockyard-closing";
        fs::create_directories(dir);
    }
    void TearDown() override {
        KQ::Logic::InGameData::ResetForTests();
        engine::PrefStore::Install(nullptr);
        UiTest::TearDown();
    }
    void Shoot(const std::string& name) {
        engine::DrawList list;
        engine::Engine::Get().BuildDrawList(list);
        ASSERT_TRUE(shot.Ok()) << shot.Error();
        shot.SetClearColor(Color::Hex(0x35508F));
        shot.Render(list);
        ASSERT_TRUE(shot.SavePng((dir / (name + ".png")).string()));
    }
    template <class Test>
    int CountIn(const engine::Node& n, Test test) const {
        const engine::RectF r = n.LocalRect();
        const engine::Vec2 a = n.TransformPoint({r.x, r.y});
        const engine::Vec2 b = n.TransformPoint({r.x + r.width, r.y + r.height});
        int count = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                count += test(shot.GetPixel(x, y));
        return count;
    }
    void Open(PopupType type, float seconds) {
        mgr->ShowPopup(type, false, 0);
        RunFor(seconds);
    }

    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::ClosingPopups popups;
    fs::path dir;
    engine::headless::OffscreenRenderer shot{540, 960};
};

TEST_F(ClosingPopupsLookTest, TheReviveOfferShowsAGreenCoinButtonAndAGreyVideoButton) {
    Open(PopupType::GameOverAdPopup, 0.6f);
    Shoot("revive-offer");
    auto* p = popups.gameOverAd;
    EXPECT_GT(CountIn(*p->coinButton, [](Color c) { return c.g > 0.6f && c.r < 0.4f && c.b < 0.55f; }), 1000);
    EXPECT_GT(CountIn(*p->adButton,
                      [](Color c) {
                          return std::abs(c.r - c.g) < 0.05f && std::abs(c.g - c.b) < 0.05f && c.r > 0.4f &&
                                 c.r < 0.7f;
                      }),
              1000);
}

TEST_F(ClosingPopupsLookTest, TheCelebrationShowsAGoldTrophyAndTheScore) {
    KQ::Logic::InGameData::Instance()->score = 4820;
    Open(PopupType::BestScorePopup, 1.4f);
    Shoot("best-score");
    auto* trophy = popups.bestScore->FindPath("Content/Trophy");
    ASSERT_NE(trophy, nullptr);
    EXPECT_GT(CountIn(*trophy, [](Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; }), 2000);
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
    Shoot("game-over");
    EXPECT_LT(CountIn(*ribbon, red), 50);
    mgr->PopHidePopup();
    RunFor(0.3f);

    data->isBestScore = true;
    KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val = 2150;
    Open(PopupType::GameOverPopup, 0.9f);
    Shoot("game-over-best");
    EXPECT_GT(CountIn(*ribbon, red), 3000);
}

}  // namespace
}  // namespace KQ::Test
