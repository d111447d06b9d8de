// A tap on the coin counter opens the shop, unless the tap is off or the tutorial runs.
#include <string>
#include <vector>

#include "logic/InGameData.h"
#include "ui/StandInPopup.h"
#include "ui/UiTestFixture.h"
#include "ui/goods/CoinArea.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Test {
namespace {

using KQ::UI::CoinArea;

// Runs without the fixture: a new counter must be clickable before PreInit and before any engine
// set-up.
TEST(CoinAreaStandalone, IsClickableWhenCreated) {
    EXPECT_TRUE(CoinArea::Create()->CanClick());
}

class CoinAreaTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        KQ::Logic::InGameData::ResetForTests();
        auto* popups = KQ::UI::PopupManager::Instance();
        popups->CreatePopupLayer(Root());
        shop = StandInPopup::Register(KQ::UI::PopupType::ShopPopup);
        popups->InitPopupManager();
        coin = static_cast<CoinArea*>(Root().Adopt(CoinArea::Create()));
        coin->PreInit();
        coin->InitGoodsArea(120);
    }
    void TearDown() override {
        // The last case leaves isTutorial on, so the game data is reset here as well as in SetUp.
        KQ::Logic::InGameData::ResetForTests();
        UiTest::TearDown();
    }
    /// The shop asked for: the stand-in counts its openings; it is closed again for the next tap.
    int ShopAsks() {
        // Gives the popup time to open before its count is read.
        RunFor(0.5f);
        const int n = shop->opened;
        shop->opened = 0;
        // Pops only what was opened; the wait after it lets the popup leave the stack, which the
        // test then expects to be empty.
        if (n > 0) {
            KQ::UI::PopupManager::Instance()->PopHidePopup();
            RunFor(0.5f);
        }
        return n;
    }

    CoinArea* coin = nullptr;
    StandInPopup* shop = nullptr;
};

TEST_F(CoinAreaTest, ATapOpensTheShopOnlyWhenClickableAndNoTutorialRuns) {
    struct Case {
        const char* what;
        bool canClick, tutorial;
        int asks;
    };
    for (const Case c : {Case{"clickable", true, false, 1}, Case{"tap turned off", false, false, 0},
                         Case{"during the tutorial", true, true, 0}}) {
        SCOPED_TRACE(c.what);
        // One counter serves all the cases, so both switches are set each time: the third case
        // must turn the tap on again after the second turned it off.
        coin->SetCanClick(c.canClick);
        KQ::Logic::InGameData::Instance()->isTutorial = c.tutorial;
        Tap(CentreOf(*coin));
        EXPECT_EQ(ShopAsks(), c.asks);
        EXPECT_TRUE(KQ::UI::PopupManager::Instance()->PopupStack().empty());
        // Follows canClick alone: during the tutorial the button stays interactable and yet the
        // tap must not open the shop.
        EXPECT_EQ(coin->Button()->button->Interactable(), c.canClick);
    }
}

}  // namespace
}  // namespace KQ::Test
