// A tap on the coin counter opens the shop, unless the tap is off or the tutorial runs.
#include <string>
#include <vector>

#include "engine/Log.h"
#include "logic/InGameData.h"
#include "ui/UiTestFixture.h"
#include "ui/goods/CoinArea.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Test {
namespace {

using KQ::UI::CoinArea;

TEST(CoinAreaStandalone, IsClickableWhenCreated) {
    EXPECT_TRUE(CoinArea::Create()->CanClick());
}

class CoinAreaTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The tutorial flag lives in a shared instance, so it is reset before and after each test
        // to keep one test from affecting the next.
        KQ::Logic::InGameData::ResetForTests();
        auto* popups = KQ::UI::PopupManager::Instance();
        popups->CreatePopupLayer(Root());
        popups->InitPopupManager();
        engine::Log::SetCapture([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
        coin = static_cast<CoinArea*>(Root().Adopt(CoinArea::Create()));
        coin->PreInit();
        coin->InitGoodsArea(120);
    }
    void TearDown() override {
        // The capture callback holds this fixture's pointer and must be gone before the fixture
        // is.
        engine::Log::ClearCapture();
        KQ::Logic::InGameData::ResetForTests();
        UiTest::TearDown();
    }
    /// The shop asked for: no shop popup is registered yet, so the manager's refusal shows it.
    int ShopAsks() const {
        int n = 0;
        // Only an exact match counts, so other log lines do not disturb the result.
        for (const auto& l : lines) n += l == "This PopupType is Not Impl!!" ? 1 : 0;
        return n;
    }

    CoinArea* coin = nullptr;
    std::vector<std::string> lines;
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
        // Lines pile up across the cases; without this the later ones would count the first case's
        // request.
        lines.clear();
        coin->SetCanClick(c.canClick);
        KQ::Logic::InGameData::Instance()->isTutorial = c.tutorial;
        Tap(CentreOf(*coin));
        EXPECT_EQ(ShopAsks(), c.asks);
        // The two refusals work differently. SetCanClick(false) makes the button itself not
        // interactable, while during the tutorial the button stays interactable and the tap just
        // leads to no shop request.
        EXPECT_EQ(coin->Button()->button->Interactable(), c.canClick);
    }
}

}  // namespace
}  // namespace KQ::Test
