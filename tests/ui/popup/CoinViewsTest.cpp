// The views that offer coins and revives for a video, on a scripted ad network: the play screen's
// free-coin button, the coin popup and its two titles, the coin event popup's text, and the
// revive offer's video button across openings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "logic/InGameController.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "services/ads/AdManager.h"
#include "types/GameEndState.h"
#include "ui/goods/FreeCoinButton.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/CoinEventAdPopup.h"
#include "ui/popup/GameOverAdPopup.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/ShopPopup.h"
#include "ui/scene/InGameScene.h"
#include "ui/scene/PlaySceneFixture.h"

namespace KQ::Test {
namespace {

using KQ::RewardPlacement;
using KQ::UI::PopupType;

class CoinViewsTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        auto n = std::make_unique<KQ::Platform::ScriptedAdNetwork>();
        net = n.get();
        ads = KQ::AdManager::Instance();
        ads->SetNetwork(std::move(n));
        std::string error;
        ASSERT_TRUE(ads->InitAdManager(error)) << error;
        mgr = KQ::UI::PopupManager::Instance();
        closing = KQ::UI::ClosingPopups::Register(*mgr);
        shop = KQ::UI::ShopPopup::Register(*mgr);
        coinEvent = KQ::UI::CoinEventAdPopup::Register(*mgr);
        closing.gameOverAd->showRewardVideo = [this] {
            return ads->ShowRewradVideo(RewardPlacement::ContinueReward);
        };
        BuildScene();
        mgr->GetPopupLayer().SetAsLastSibling();
        OpenAndPlay();
    }
    int32_t Coins() { return KQ::GameDataManager2::Instance()->userInfo_Cache.coin->val; }
    const KQ::Sdb::CommonSetting& Common() { return *KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get(); }
    void Press(engine::Node& in, const std::string& name) {
        engine::Node* b = FindNamed(in, name);
        ASSERT_NE(b, nullptr) << name;
        Tap(CentreOf(*b));
    }
    size_t RewardedShows() const {
        size_t n = 0;
        for (const auto& c : net->Calls()) n += c.name == "ShowRewardedVideo";
        return n;
    }
    void Open(PopupType type) {
        mgr->ShowPopup(type, false, 0);
        RunFor(1.f);
        ASSERT_FALSE(mgr->PopupStack().empty());
    }

    KQ::Platform::ScriptedAdNetwork* net = nullptr;
    KQ::AdManager* ads = nullptr;
    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::ClosingPopups closing;
    KQ::UI::ShopPopup* shop = nullptr;
    KQ::UI::CoinEventAdPopup* coinEvent = nullptr;
};

TEST_F(CoinViewsTest, TheFreeCoinButtonIsUsableOnlyWithAVideoAndUntilItsPlacementIsCapped) {
    auto* button = scene->freeCoinButton;
    // before the first availability notice: dimmed and deaf
    EXPECT_FLOAT_EQ(button->buttonGroup->alpha, 0.4f);
    EXPECT_FALSE(button->button->IsInteractable());
    Press(*button, "FreeCoinButton");
    RunFor(0.2f);
    EXPECT_EQ(RewardedShows(), 0u);

    net->SetRewardedAvailable(true);
    // Gives the availability notice frames in which to reach the button.
    Frames(2);
    EXPECT_FLOAT_EQ(button->buttonGroup->alpha, 1.f);
    EXPECT_TRUE(button->button->IsInteractable());

    // during the first-game tutorial a press asks for nothing
    data->isTutorial = true;
    // Called directly, so the handler's own tutorial check is tested whatever the state of the
    // button.
    button->OnPressedFreeCoinButton();
    data->isTutorial = false;
    EXPECT_EQ(RewardedShows(), 0u);

    // a watched coin video pays adReward coins; the placement capped by it dims the button at
    // once, although videos are still available
    const int32_t before = Coins();
    Press(*button, "FreeCoinButton");
    Frames(2);
    ASSERT_EQ(RewardedShows(), 1u);
    // Capped before the reward is fired, so the cap already holds when the button is decided again
    // at the end of the video.
    net->SetCapped("CoinReward", true);
    net->FireRewarded();
    net->FireRewardedClosed();
    Frames(2);
    EXPECT_EQ(Coins(), before + Common().adReward);
    EXPECT_FLOAT_EQ(button->buttonGroup->alpha, 0.4f);
    EXPECT_FALSE(button->button->IsInteractable());
    // Shows that the cap alone dimmed the button, since a video could still be had.
    EXPECT_TRUE(net->IsRewardedVideoAvailable());
}

// The network reports one video's reward twice, under the revive's name, and with no video on
// screen: the free-coin video pays once, and nothing revives a game in play.
TEST_F(CoinViewsTest, AVideoPaysOnceWhileOnScreenAndOnlyToItsOwnPlacement) {
    net->SetRewardedAvailable(true);
    Frames(2);
    const int32_t before = Coins();
    Press(*scene->freeCoinButton, "FreeCoinButton");
    Frames(2);
    ASSERT_EQ(RewardedShows(), 1u);
    net->FireRewarded();
    net->FireRewarded();
    net->FireRewarded("ContinueReward");
    net->FireRewardedClosed();
    Frames(2);
    EXPECT_EQ(Coins(), before + Common().adReward);

    const size_t stores = store->gameStores.size() + store->together.size();
    for (const char* name : {"CoinReward", "ContinueReward", "CoinRewardx2"}) net->FireRewarded(name);
    Frames(2);
    EXPECT_EQ(Coins(), before + Common().adReward);
    EXPECT_FALSE(data->isReviveRespone);
    EXPECT_EQ(data->gameEndState, KQ::GameEndState::None);
    EXPECT_EQ(store->gameStores.size() + store->together.size(), stores) << "nothing revived";
    EXPECT_TRUE(mgr->PopupStack().empty());
}

// The revive offer answers a reward only while it is open and waiting for the video it asked
// for, and one video revives the board once, in one store.
TEST_F(CoinViewsTest, TheReviveOfferAnswersOnlyTheVideoItAskedFor) {
    net->SetRewardedAvailable(true);
    Frames(2);
    auto* offer = closing.gameOverAd;
    offer->OnCompleteShowAdButton();  // closed
    scene->ingameController->OnGameOver(false, false);
    RunFor(1.5f);
    ASSERT_TRUE(offer->isShown());
    ads->adListener->OnContinueReward.Invoke();  // open, but no video asked for
    Frames(2);
    EXPECT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::GameOverAdPopup});
    EXPECT_FALSE(data->isReviveRespone);

    const size_t stores = store->together.size();
    Press(*offer, "ReviveAdButton");
    Frames(2);
    ASSERT_EQ(RewardedShows(), 1u);
    EXPECT_TRUE(offer->IsWaitingForVideo());
    net->FireRewarded();
    net->FireRewarded();
    net->FireRewardedClosed();
    RunFor(1.f);
    EXPECT_TRUE(data->isReviveRespone);
    EXPECT_EQ(data->gameEndState, KQ::GameEndState::None);
    EXPECT_TRUE(mgr->PopupStack().empty());
    EXPECT_EQ(store->together.size() - stores, 1u) << "one revive, one store";
    EXPECT_FALSE(offer->IsWaitingForVideo());
}

TEST_F(CoinViewsTest, TheCoinPopupIsTitledByHowItWasOpenedAndItsVideoPaysWhileItStaysOpen) {
    net->SetRewardedAvailable(true);
    Frames(2);
    // Both popup types open the same ShopPopup object; the type it was opened by picks the title.
    Open(PopupType::ShopLackPopup);
    EXPECT_EQ(shop->shopTitleLocal->GetText(), "Not Enough Coins");
    mgr->PopHidePopup();
    RunFor(1.f);
    Open(PopupType::ShopPopup);
    EXPECT_EQ(shop->shopTitleLocal->GetText(), "Coins");
    EXPECT_EQ(shop->coinAdButton.adCostText->GetText(),
              std::string("+").append(std::to_string(Common().adReward)));

    const int32_t before = Coins();
    Press(*shop, "CoinAdButton");
    Frames(2);
    net->FireRewarded();
    net->FireRewardedClosed();
    RunFor(0.6f);
    // A whole adReward is paid, without the multiple of the coin event.
    EXPECT_EQ(Coins(), before + Common().adReward);
    EXPECT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::ShopPopup}) << "the popup stays open";
}

TEST_F(CoinViewsTest, TheCoinEventTextsComeFromTheSettings) {
    const auto& c = Common();
    EXPECT_EQ(coinEvent->rewardCost->GetText(), std::string("Coin ").append(std::to_string(c.adReward)));
    EXPECT_EQ(coinEvent->rewardMultipleValue->GetText(), std::to_string(c.eventAdRewardMultiple));
    // The text must name the amount really paid, the reward times its multiple, and no XX may be
    // left in it.
    const std::string paid = std::to_string(c.adReward * c.eventAdRewardMultiple);
    EXPECT_NE(coinEvent->descText->GetText().find(paid), std::string::npos) << coinEvent->descText->GetText();
    EXPECT_EQ(coinEvent->descText->GetText().find("XX"), std::string::npos);

    // its button closes it and asks for the doubled-coin video, which pays the product
    net->SetRewardedAvailable(true);
    Frames(2);
    Open(PopupType::CoinEventAdPopup);
    const int32_t before = Coins();
    Press(*coinEvent, "CoinEventAdButton");
    // The popup closes first and the video is asked for on the way, so both need time before the
    // checks.
    RunFor(0.8f);
    EXPECT_TRUE(mgr->PopupStack().empty());
    // This placement is what makes the payment the product; the plain coin placement pays adReward
    // once.
    ASSERT_EQ(net->CardPlacement(), "CoinRewardx2");
    net->FireRewarded();
    net->FireRewardedClosed();
    Frames(2);
    EXPECT_EQ(Coins(), before + c.adReward * c.eventAdRewardMultiple);
}

TEST_F(CoinViewsTest, AVideoClosedEarlyGreysTheReviveButtonForThatOfferOnly) {
    net->SetRewardedAvailable(true);
    Frames(2);
    auto* controller = scene->ingameController;
    controller->OnGameOver(false, false);
    RunFor(1.5f);
    ASSERT_TRUE(closing.gameOverAd->isShown());
    EXPECT_TRUE(closing.gameOverAd->_isEnableAdButton);
    Press(*closing.gameOverAd, "ReviveAdButton");
    Frames(2);
    ASSERT_EQ(RewardedShows(), 1u);
    // Without FireRewarded before it, the close counts as a video that was not completed.
    net->FireRewardedClosed();  // closed before its end: no reward
    Frames(2);
    EXPECT_FALSE(closing.gameOverAd->_isEnableAdButton);
    EXPECT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::GameOverAdPopup}) << "no revive";

    // the next opening (a later game of the same run) decides the button anew
    mgr->PopHidePopup();
    RunFor(1.f);
    // The network still has a video, so a fresh opening must enable the button again; the early
    // close may not outlive its own offer.
    mgr->ShowPopup(PopupType::GameOverAdPopup, false, 0);
    RunFor(1.f);
    EXPECT_TRUE(closing.gameOverAd->_isEnableAdButton);
    EXPECT_TRUE(closing.gameOverAd->adButton->button->IsInteractable());
}

}  // namespace
}  // namespace KQ::Test
