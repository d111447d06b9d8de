// The popups that close a game, on the real play scene: the revive offer (coins, giving up),
// the best-score celebration followed by the result, the result's numbers and buttons, and what
// the dump tells about each.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/StateDump.h"
#include "logic/InGameController.h"
#include "save/GameDataManager2.h"
#include "sdb/GameSetting.h"
#include "services/ads/AdManager.h"
#include "ui/popup/BestScorePopup.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/GameOverAdPopup.h"
#include "ui/popup/GameOverPopup.h"
#include "ui/popup/MessagePopup.h"
#include "ui/scene/PlaySceneFixture.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;

// Runs the closing popups against the real controller and play scene. A test brings the game to an
// end through the controller, lets RunFor play the fades and openings, presses buttons by tapping
// them, and then compares the popup stack, the game data and what was stored.
class ClosingPopupsTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        mgr = KQ::UI::PopupManager::Instance();
        // The popups are registered before the scene is built and play begins, so a game over can
        // find them.
        popups = KQ::UI::ClosingPopups::Register(*mgr);
        // Counts the calls instead of leaving the play scene, which the rest of the test still
        // needs.
        popups.gameOver->goToTitle = [this] { ++titleCalls; };
        BuildScene();
        mgr->GetPopupLayer().SetAsLastSibling();  // popups above the play screen
        OpenAndPlay();
        controller = scene->ingameController;
    }
    // Returns a reference so that a test can also set the balance, bypassing the store.
    int32_t& Coins() { return KQ::GameDataManager2::Instance()->userInfo_Cache.coin->val; }
    int32_t StoredCoins() const {
        // With no record stored, the fallback {} gives a null value and get throws, so the test
        // fails instead of reading 0.
        return nlohmann::json::parse(store->GetString("UserInfo", "{}"))["coin"]["val"].get<int32_t>();
    }
    /// The board dead: the flow runs until the revive offer is shown.
    void UntilReviveOffer() {
        // With no revive answered yet, the game over leads to the offer and not straight to the
        // result.
        controller->OnGameOver(false, false);
        RunFor(1.5f);
        ASSERT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::GameOverAdPopup});
        ASSERT_TRUE(popups.gameOverAd->isShown());
    }
    /// Taps the button of the popup on top found by its name (as scripts do).
    void Press(engine::Node& popup, const std::string& name) {
        engine::Node* b = FindNamed(popup, name);
        // Leaves only this helper on failure, which is enough to keep the null node from being
        // used below.
        ASSERT_NE(b, nullptr) << name;
        Tap(CentreOf(*b));
    }
    nlohmann::json TopDetails() { return engine::StateDump::Build()["popupDetails"].back(); }

    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::ClosingPopups popups;
    KQ::Logic::InGameController* controller = nullptr;
    int titleCalls = 0;
};

TEST_F(ClosingPopupsTest, ReviveByCoinsSpendsExactlyEnoughAndRevives) {
    UntilReviveOffer();
    const int32_t cost = popups.gameOverAd->_reviveCost;
    ASSERT_GT(cost, 0);
    EXPECT_EQ(popups.gameOverAd->costText->GetText(), std::to_string(cost));
    // The exact cost is the edge case: the purchase must pass and leave 0.
    Coins() = cost;
    // Emptied so that the store checked at the end can only come from the revive.
    store->gameStores.clear();

    Press(*popups.gameOverAd, "ReviveCoinButton");
    RunFor(0.6f);

    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(StoredCoins(), 0);
    EXPECT_TRUE(data->isReviveRespone);
    EXPECT_EQ(data->gameEndState, KQ::GameEndState::None);
    EXPECT_TRUE(mgr->PopupStack().empty());
    EXPECT_TRUE(mgr->PopupQueue().empty());
    ASSERT_FALSE(store->gameStores.empty()) << "the revived game is stored";
    EXPECT_EQ(nlohmann::json::parse(store->gameStores.back())["saveInGameData"]["gameEndState"], 0);
}

TEST_F(ClosingPopupsTest, TooFewCoinsOpenTheLackingCoinPopupAndTheOfferStays) {
    // Registers a plain message popup under this type, so that the lack of coins has something to
    // open.
    auto* lack = mgr->AddPopup<KQ::UI::MessagePopup>(PopupType::ShopLackPopup, "Shop", "Coins", "Not enough");
    UntilReviveOffer();
    const int32_t cost = popups.gameOverAd->_reviveCost;
    // One coin short is the other side of the edge: nothing may be spent.
    Coins() = cost - 1;

    Press(*popups.gameOverAd, "ReviveCoinButton");
    RunFor(0.6f);

    EXPECT_EQ(Coins(), cost - 1);
    EXPECT_FALSE(data->isReviveRespone);
    // The game keeps waiting for an answer while the coin popup lies over the offer.
    EXPECT_EQ(data->gameEndState, KQ::GameEndState::ReviveBoard);
    EXPECT_EQ(mgr->PopupStack(),
              (std::vector<PopupType>{PopupType::GameOverAdPopup, PopupType::ShopLackPopup}));
    EXPECT_TRUE(lack->isShown());

    // back from the coin popup the offer is usable again
    mgr->PopHidePopup();
    RunFor(0.6f);
    ASSERT_TRUE(popups.gameOverAd->isShown());
    Coins() = cost;
    Press(*popups.gameOverAd, "ReviveCoinButton");
    RunFor(0.6f);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(data->gameEndState, KQ::GameEndState::None);
}

TEST_F(ClosingPopupsTest, PressesBeforeTheOfferIsShownAreIgnored) {
    // The loop below steps one frame at a time to stop while the offer is still opening, when
    // IsShowing is true but isShown has not been reached.
    controller->OnGameOver(false, false);
    while (!popups.gameOverAd->IsShowing()) Frames(1);
    Coins() = 1000;
    // Both handlers are called directly, so it is their own check of the popup's state that is
    // tested and not the tap.
    popups.gameOverAd->OnPressedCoinButton();
    popups.gameOverAd->OnPressedGameOverClose();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(data->isReviveRespone);
}

TEST_F(ClosingPopupsTest, TheVideoButtonIsDisabledInTheDisabledColourUntilAVideoIsAvailable) {
    UntilReviveOffer();
    auto* ad = popups.gameOverAd;
    const auto disabled = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get()->adDisableButtonColor;
    EXPECT_FALSE(ad->_isEnableAdButton);
    EXPECT_FALSE(ad->adButton->button->Interactable());
    EXPECT_EQ(ad->adButtonBG->GetColor(), disabled);
    EXPECT_EQ(TopDetails()["adButtonEnabled"], false);

    // The callback reads this by reference, so changing it later changes the answer without
    // setting the callback again.
    bool capped = true;
    ad->isRewardCapped = [&] { return capped; };
    ad->OnChangedRewardAvailablity(true);
    EXPECT_FALSE(ad->_isEnableAdButton) << "a capped placement keeps it off";
    capped = false;
    ad->OnChangedRewardAvailablity(true);
    EXPECT_TRUE(ad->_isEnableAdButton);
    EXPECT_EQ(ad->adButtonBG->GetColor(), ad->adButtonColor);
    EXPECT_TRUE(ad->adButtonAni.IsActive());
    // A video that was not completed turns the button off although the placement is not capped,
    // and its animation stops with it.
    ad->OnNotCompletedShowAd();
    EXPECT_FALSE(ad->_isEnableAdButton);
    EXPECT_FALSE(ad->adButtonAni.IsActive());
}

TEST_F(ClosingPopupsTest, GivingUpShowsTheResultWithTheGamesNumbers) {
    // Ten lines make one block, so the 37 lines below give 37 / 10 = 3 blocks, the remainder
    // dropped.
    KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get()->oneBlockByLine = 10;
    struct Way {
        const char* name;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"close button", [this] { Press(*popups.gameOverAd, "CloseButton"); }},
        {"back key", [this] { mgr->OnPressedBackKey(); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        // Set again for both ways, because the new game at the end of a pass starts from fresh
        // data. 1234 stays below the best of 5000, so no celebration comes first and the carpet
        // stays hidden.
        data->score = 1234;
        data->breakLineCount = 37;
        KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val = 5000;
        UntilReviveOffer();
        w.act();
        // Long enough for the offer to close and the result to open after it.
        RunFor(2.f);
        EXPECT_TRUE(data->isReviveRespone);
        EXPECT_EQ(data->gameEndState, KQ::GameEndState::GameEnd);
        ASSERT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::GameOverPopup});
        auto* result = popups.gameOver;
        EXPECT_TRUE(result->isShown());
        EXPECT_EQ(result->scoreText->GetText(), "1234");
        EXPECT_EQ(result->bestScoreText->GetText(), "5000");
        EXPECT_EQ(result->blockCountText->GetText(), "3");
        EXPECT_FALSE(result->carpet->ActiveSelf());
        const auto d = TopDetails();
        EXPECT_EQ(d["type"], "GameOverPopup");
        EXPECT_EQ(d["title"], "Game Over");
        EXPECT_EQ(d["mode"], "Normal");
        // on to a new game
        Press(*result, "NewGameButton");
        RunFor(0.5f);
        EXPECT_TRUE(mgr->PopupStack().empty());
        EXPECT_EQ(data->gameEndState, KQ::GameEndState::None);
        EXPECT_EQ(titleCalls, 0);
        // The next pass needs a game in play before it can end one.
        UntilPlaying();
    }
}

TEST_F(ClosingPopupsTest, ANewBestCelebratesFirstThenTheResultInBestScoreMode) {
    data->score = 777;
    data->isBestScore = true;
    KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val = 777;
    // Ends the game directly, without a revive offer in between.
    controller->OnGameEnd(false);
    // Early enough to see both at once: the celebration is on the stack while the result waits in
    // the queue.
    RunFor(0.2f);
    ASSERT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::BestScorePopup});
    EXPECT_EQ(mgr->PopupQueue(), std::deque<PopupType>{PopupType::GameOverPopup});
    EXPECT_EQ(TopDetails()["title"], "New Best Score!");
    RunFor(1.f);
    EXPECT_TRUE(popups.bestScore->thropyPS->IsAlive());
    RunFor(0.6f);
    EXPECT_EQ(popups.bestScore->scoreText->GetText(), "777");

    // Nothing is pressed: the celebration closes by itself and the queued result takes its place.
    RunFor(1.5f);
    ASSERT_EQ(mgr->PopupStack(), std::vector<PopupType>{PopupType::GameOverPopup});
    auto* result = popups.gameOver;
    EXPECT_TRUE(result->isShown());
    EXPECT_TRUE(result->_isBestScoreMode);
    EXPECT_TRUE(result->carpet->ActiveInHierarchy());
    EXPECT_TRUE(result->crownParticle->IsAlive());
    EXPECT_EQ(TopDetails()["mode"], "BestScore");
    // Counted over the whole run, so a popup that played its sound twice would be caught here.
    EXPECT_EQ(EffectCount("GameOverHighScore"), 1);
    EXPECT_EQ(EffectCount("HighScorePopup"), 1);
}

TEST_F(ClosingPopupsTest, HomeAndTheBackKeyGoToTheTitleWithAFreshGameStored) {
    const std::function<void()> ways[] = {
        [this] { Press(*popups.gameOver, "HomeButton"); },
        [this] { mgr->OnPressedBackKey(); },
    };
    auto* ads = KQ::AdManager::Instance();
    std::string error;
    ASSERT_TRUE(ads->InitAdManager(error)) << error;
    bool bannerAtChange = true;
    // Samples the banner at the very moment of the scene change; a check after the press could not
    // tell whether it was hidden before or after.
    popups.gameOver->goToTitle = [&] {
        ++titleCalls;
        bannerAtChange = ads->IsBannerWanted();
    };
    for (const auto& way : ways) {
        // Leaving hides the banner, so it is wanted again for each way.
        ads->ShowBanner(true);
        data->score = 300;
        KQ::GameDataManager2::Instance()->userInfo_Cache.highScore->val = 5000;  // not a new best
        // A revive already answered makes the game over skip the offer and go on to the result.
        data->isReviveRespone = true;
        controller->OnGameOver(false, false);
        RunFor(3.f);  // the board and the tray fade out row by row first
        ASSERT_TRUE(popups.gameOver->isShown()) << engine::StateDump::Build()["popups"].dump();
        store->gameStores.clear();
        // The requests pile up over both passes, so the check is for one more than before.
        const size_t inters = KQ::AdManager::Instance()->InterstitialRequests().size();
        titleCalls = 0;

        way();
        RunFor(0.5f);

        EXPECT_EQ(titleCalls, 1);
        EXPECT_FALSE(bannerAtChange) << "the banner is hidden before the scene changes";
        EXPECT_TRUE(mgr->PopupStack().empty());
        ASSERT_FALSE(store->gameStores.empty());
        const auto stored = nlohmann::json::parse(store->gameStores.back());
        EXPECT_EQ(stored["saveInGameData"]["currScore"], 0) << "a fresh game, not a new game on this screen";
        ASSERT_EQ(KQ::AdManager::Instance()->InterstitialRequests().size(), inters + 1);
        EXPECT_EQ(KQ::AdManager::Instance()->InterstitialRequests().back(), KQ::InterPlacement::DefaultInter);
        // The replaced goToTitle leaves the play scene in place, so the next pass needs a new game
        // on it.
        controller->ResetGame();
        UntilPlaying();
    }
}

TEST_F(ClosingPopupsTest, TheRatingPromptOpensAfterTheFourthFinishedGameOnly) {
    int prompts = 0;
    popups.gameOver->openRatingPrompt = [&] { ++prompts; };
    auto& count = KQ::GameDataManager2::Instance()->adInfo_Cache.gameEndCount->val;
    // The prompts column is a running total. At 3 nothing happens; at 4 the prompt opens and the
    // popup moves the count to 5; at 5 the count stays, so the prompt does not open a second time.
    const struct { int32_t before, after, prompts; } rows[] = {{3, 3, 0}, {4, 5, 1}, {5, 5, 1}};
    for (const auto& row : rows) {
        count = row.before;
        mgr->ShowPopup(PopupType::GameOverPopup, false, 0);
        RunFor(1.f);
        EXPECT_EQ(count, row.after) << row.before;
        EXPECT_EQ(prompts, row.prompts) << row.before;
        // Closed so that the next row gets a full opening, which is where the count is looked at.
        mgr->PopHidePopup();
        RunFor(0.3f);
    }
}

}  // namespace
}  // namespace KQ::Test
