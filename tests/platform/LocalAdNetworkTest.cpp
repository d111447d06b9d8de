/*
 * Drives LocalAdNetwork through loading, caps, both full-screen cards, the back key and pausing,
 * and checks the order of its events. Requests go through Call(), which fails the test if an event
 * arrives before the request returns; events wait for Update, which Step() runs. Time has two
 * sources: Step() moves loads and countdowns by frames of 1/64 s, while caps read engine::Clock,
 * which stands still until a test sets or advances it. Show counts live in the PrefStore, and a
 * network built by Remake() starts from what is stored there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/PrefStore.h"
#include "platform/LocalAdNetwork.h"
#include "platform/LocalAdNetworkFixture.h"

namespace KQ::Platform {
namespace {

using Test::LocalAdTest;

// ---- loading ----

TEST_F(LocalAdTest, EachKindLoadsAfterItsDelayAndTellsOnce) {
    net->LoadInterstitial();  // before init: nothing loads
    Step(5);
    EXPECT_FALSE(net->IsInterstitialReady());

    Call([&] { net->Init("85a3c1f0", {"rewardedvideo", "interstitial", "banner"}); });
    // Both loads start on the same frame as Init, so the three delays run side by side: the banner
    // is due at frame 64, the interstitial at 128 and the rewarded video at 192.
    Call([&] {
        net->LoadInterstitial();
        net->LoadBanner();
    });
    Step(0.984375f);  // 63 frames: the banner needs 1 s
    EXPECT_FALSE(net->IsBannerLoaded());
    EXPECT_TRUE(events.empty());
    Step(kDt);
    EXPECT_EQ(events, (Log{"bannerLoaded"}));
    EXPECT_TRUE(net->IsBannerDisplayed());
    EXPECT_TRUE(FindNode("AdBanner")->ActiveInHierarchy());

    // 63 frames on top of the 64 already run make 127, one short of the interstitial's 128.
    Step(1 - kDt);  // 2 s − 1/64: the interstitial needs 2 s
    EXPECT_FALSE(net->IsInterstitialReady());
    Step(kDt);
    EXPECT_TRUE(net->IsInterstitialReady());
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    Step(1);  // the rewarded video loads by itself in 3 s
    EXPECT_TRUE(net->IsRewardedVideoAvailable());
    EXPECT_EQ(events, (Log{"bannerLoaded", "available:1"}));

    Call([&] { net->HideBanner(); });
    EXPECT_FALSE(net->IsBannerDisplayed());
    Frames(1);
    EXPECT_FALSE(FindNode("AdBanner")->ActiveInHierarchy());
    Call([&] { net->DisplayBanner(); });
    EXPECT_TRUE(FindNode("AdBanner")->ActiveInHierarchy());
}

TEST_F(LocalAdTest, ABannerHiddenBeforeItLoadsStaysHidden) {
    InitNetwork();
    Call([&] {
        // Hiding comes first on purpose: the wish is remembered through the load, which still
        // finishes and sends its event.
        net->HideBanner();
        net->LoadBanner();
    });
    Step(2);
    EXPECT_EQ(events, (Log{"bannerLoaded"}));
    EXPECT_TRUE(net->IsBannerLoaded());
    EXPECT_FALSE(net->IsBannerDisplayed());
    EXPECT_FALSE(FindNode("AdBanner")->ActiveInHierarchy());
}

// ---- caps ----

TEST_F(LocalAdTest, CapsCountPerLocalDayAndSpacingRunsAcrossMidnight) {
    settings.interstitialCountdownSeconds = 0;  // closed by the back key at once
    // The pair is shows per day, then seconds between shows. Settings are changed before Remake()
    // so that the new network is built with them.
    settings.caps["DefaultInter"] = {2, 60};
    Remake();
    InitNetwork();
    // Frames do not move the fixed clock, so the first show counts at 23:57:00 however long its
    // load takes, and the second at 23:58:00 after advances of 59 s and 1 s.
    SetLocal(2026, 3, 14, 23, 57, 0);
    ASSERT_TRUE(ShowAndCloseInterstitial());
    EXPECT_EQ(net->ShowsToday("DefaultInter"), 1);
    engine::Clock::Advance(59);
    EXPECT_TRUE(net->IsInterstitialPlacementCapped("DefaultInter")) << "59 s after a show";
    // A placement that the settings do not list has no limit.
    EXPECT_FALSE(net->IsInterstitialPlacementCapped("OtherInter")) << "a placement without a cap";
    engine::Clock::Advance(1);
    EXPECT_FALSE(net->IsInterstitialPlacementCapped("DefaultInter"));
    ASSERT_TRUE(ShowAndCloseInterstitial());  // 23:58:00
    engine::Clock::Advance(90);               // 23:59:30: spaced out, but two shows today
    EXPECT_TRUE(net->IsInterstitialPlacementCapped("DefaultInter"));
    Call([&] { net->ShowInterstitial("DefaultInter"); });
    EXPECT_FALSE(net->IsShowingFullScreen());
    Step(kDt);
    EXPECT_EQ(events.back(), "interClosed") << "a refused show still closes";

    SetLocal(2026, 3, 15, 0, 0, 30);  // a new day
    EXPECT_EQ(net->ShowsToday("DefaultInter"), 0);
    // The last show was at 23:58:00, 150 s ago and past the spacing of 60 s, and the count has
    // started again from 0, so neither limit holds.
    EXPECT_FALSE(net->IsInterstitialPlacementCapped("DefaultInter"));
    ASSERT_TRUE(ShowAndCloseInterstitial());  // 00:00:30
    SetLocal(2026, 3, 15, 0, 1, 0);
    // One show of two is used today, but it was 30 s ago, so the spacing alone caps the placement.
    EXPECT_TRUE(net->IsInterstitialPlacementCapped("DefaultInter"));

    // the counts are kept: a new network on the same store knows them
    Remake();
    EXPECT_EQ(net->ShowsToday("DefaultInter"), 1);
    EXPECT_TRUE(net->IsInterstitialPlacementCapped("DefaultInter"));
    SetLocal(2026, 3, 16, 0, 1, 0);
    EXPECT_EQ(net->ShowsToday("DefaultInter"), 0);
}

TEST_F(LocalAdTest, RewardedPlacementsHaveTheirOwnDailyCaps) {
    settings.caps["CoinRewardx2"] = {1, 0};
    // A perDay of 0 means no daily limit, not no shows.
    settings.caps["ContinueReward"] = {0, 0};
    Remake();
    InitNetwork();
    Step(3);
    ASSERT_TRUE(net->IsRewardedVideoAvailable());
    Call([&] { net->ShowRewardedVideo("CoinRewardx2"); });
    ASSERT_TRUE(net->IsShowingFullScreen());
    Call([&] { EXPECT_TRUE(net->OnBackKey()); });
    // The show counts from its start: closing the card early does not give it back, so a limit of
    // 1 is now used up.
    EXPECT_TRUE(net->IsRewardedVideoPlacementCapped("CoinRewardx2"));
    EXPECT_FALSE(net->IsRewardedVideoPlacementCapped("ContinueReward"));
    // The next video needs its 3 s of loading after the close before it can be shown.
    Step(3);
    for (int i = 0; i < 3; ++i) {  // no cap: as often as a video is there
        ASSERT_FALSE(net->IsRewardedVideoPlacementCapped("ContinueReward"));
        Call([&] { net->ShowRewardedVideo("ContinueReward"); });
        ASSERT_TRUE(net->IsShowingFullScreen());
        Call([&] { net->OnBackKey(); });
        Step(3);
    }
    // Shows are counted even where no limit applies.
    EXPECT_EQ(net->ShowsToday("ContinueReward"), 3);
}

TEST_F(LocalAdTest, AStoredValueThatDoesNotReadIsIgnored) {
    settings.caps["DefaultInter"] = {1, 0};
    // The values go wrong at different depths: text that does not parse, a list at the top, a day
    // and a count of the wrong type, a negative count with a text as its time, and a list of
    // placements. Two of them carry today's date, so they cannot be dropped merely as an old day.
    for (const std::string bad :
         {"{not json", "[1,2]", R"({"day":5,"placements":{"DefaultInter":{"shows":"x"}}})",
          R"({"day":"2026-03-14","placements":{"DefaultInter":{"shows":-4,"last":"y"}}})",
          R"({"day":"2026-03-14","placements":[1]})"}) {
        SCOPED_TRACE(bad);
        SetLocal(2026, 3, 14, 12, 0, 0);
        // The bad text has to be stored before Remake(), because the network reads the store when
        // it is made.
        engine::PrefStore::Current().SetString(LocalAdNetwork::kStoreKey, bad);
        Remake();
        EXPECT_EQ(net->ShowsToday("DefaultInter"), 0);
        EXPECT_FALSE(net->IsInterstitialPlacementCapped("DefaultInter"));
        InitNetwork();
        // The countdown is still 5 s here, so it is waited out; before that the back key would not
        // close the card.
        ASSERT_TRUE(ShowAndCloseInterstitial(true));
        Remake();  // and the next store is sound again
        EXPECT_EQ(net->ShowsToday("DefaultInter"), 1);
        EXPECT_TRUE(net->IsInterstitialPlacementCapped("DefaultInter"));
    }
}

TEST_F(LocalAdTest, AnUnreadableStoreIsKeptAsideAndAShowFromTheFutureCountsAsNow) {
    settings.caps["DefaultInter"] = {0, 60};
    auto& store = engine::PrefStore::Current();
    const std::string bad = "{not json";
    store.SetString(LocalAdNetwork::kStoreKey, bad);
    Remake();
    // The text that did not parse is copied unchanged to a second key before the store is mended,
    // so it is not lost.
    EXPECT_EQ(store.GetString(std::string(LocalAdNetwork::kStoreKey) + ".corrupt"), bad);
    Remake();  // the mended text is sound: no second copy
    EXPECT_FALSE(store.HasKey(std::string(LocalAdNetwork::kStoreKey) + ".corrupt.2"));

    // the clock was set back a year after a show: the show was "just now", not a year ahead
    SetLocal(2026, 3, 14, 12, 0, 0);
    // 365 days of 86400 s put the stored show on 14 March 2027, which matches the day written
    // beside it.
    const long long later = engine::Clock::UnixSeconds() + 365LL * 86400;
    store.SetString(LocalAdNetwork::kStoreKey,
                    nlohmann::json{{"day", "2027-03-14"},
                                   {"placements", {{"DefaultInter", {{"shows", 1}, {"last", later}}}}}}
                        .dump());
    Remake();
    // Measured as it stands, the show would cap the placement for a year and a minute. Taken as
    // happening now, it leaves 60 s, which the advance below uses up.
    EXPECT_TRUE(net->IsInterstitialPlacementCapped("DefaultInter")) << "spaced from now";
    engine::Clock::Advance(60);
    EXPECT_FALSE(net->IsInterstitialPlacementCapped("DefaultInter")) << "a minute on, not a year";
}

// ---- the interstitial card ----

TEST_F(LocalAdTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    // With no rewarded video there is no availability event either, so the close is the one event
    // expected at the end.
    Call([&] { net->Init(settings.appKey, {"interstitial", "banner"}); });  // no rewarded videos load
    auto* below = AddButtonBelow();
    int belowClicks = 0;
    below->onClick += [&] { ++belowClicks; };
    Call([&] { net->LoadInterstitial(); });
    Step(2);
    events.clear();
    Call([&] { net->ShowInterstitial("DefaultInter"); });
    ASSERT_TRUE(net->IsShowingFullScreen());
    EXPECT_EQ(Find("AdCountdown/Label")->GetText(), "Close in 5");
    EXPECT_FALSE(ActiveCloseButton());

    Tap(Centre());  // the card takes every press
    Tap(Corner());  // the countdown is no button
    Step(4.5f);
    // With 4.5 s of the 5 gone, 0.5 s is left and the label rounds it up to 1.
    EXPECT_EQ(Find("AdCountdown/Label")->GetText(), "Close in 1");
    EXPECT_TRUE(net->IsShowingFullScreen());
    EXPECT_EQ(belowClicks, 0);

    Step(0.5f);
    engine::Button* close = ActiveCloseButton();
    ASSERT_TRUE(close);
    EXPECT_FALSE(FindNode("AdCountdown")->ActiveInHierarchy());
    Tap(CentreOf(*close));
    EXPECT_FALSE(net->IsShowingFullScreen());
    EXPECT_TRUE(events.empty()) << "the event waits for Update";
    Step(kDt);
    EXPECT_EQ(events, (Log{"interClosed"}));
    Frames(1);
    Tap(Centre());
    EXPECT_EQ(belowClicks, 1) << "the game takes presses again";
    EXPECT_FALSE(net->IsInterstitialReady()) << "a shown interstitial is used up";
}

// ---- the rewarded card ----

TEST_F(LocalAdTest, ARewardedVideoClosedEarlyPaysNothingAndTheNextOneLoads) {
    InitNetwork();
    Step(3);
    events.clear();
    Call([&] { net->ShowRewardedVideo("ContinueReward"); });
    ASSERT_TRUE(net->IsShowingFullScreen());
    // The state changes within the call, while the event that tells of it waits for the next
    // Update.
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    Step(14);
    nlohmann::json dump;
    net->DumpState(dump);
    EXPECT_EQ(dump["card"]["kind"], "rewarded");
    EXPECT_EQ(dump["card"]["placement"], "ContinueReward");
    // 14 s of 15 have run. The tolerance of 0.02 s allows for about one frame of 1/64 s.
    EXPECT_NEAR(dump["card"]["secondsLeft"].get<double>(), 1, 0.02);
    EXPECT_EQ(dump["card"]["rewarded"], false);
    EXPECT_EQ(dump["showsToday"]["ContinueReward"], 1);

    engine::Button* close = ActiveCloseButton();
    ASSERT_TRUE(close) << "the close button is there all the time";
    Tap(CentreOf(*close));
    Step(5);
    // No reward is among the events. The card was up for 14 s, yet the next video, which loads in
    // 3 s, arrives after the close: its load does not finish behind the card.
    EXPECT_EQ(events, (Log{"available:0", "rewardedClosed", "available:1"}));
}

TEST_F(LocalAdTest, ARewardedVideoWatchedToTheEndPaysBeforeItCloses) {
    InitNetwork();
    Step(3);
    events.clear();
    Call([&] { net->ShowRewardedVideo("CoinReward"); });
    // This is 959 frames; the reward falls due on frame 960, which is 15 s.
    Step(15 - kDt);
    EXPECT_EQ(events, (Log{"available:0"}));
    Step(kDt);
    EXPECT_EQ(events, (Log{"available:0", "rewarded:CoinReward"}));
    EXPECT_TRUE(net->IsShowingFullScreen()) << "the card waits for its close";
    Step(3);
    engine::Button* close = ActiveCloseButton();
    ASSERT_TRUE(close);
    Tap(CentreOf(*close));
    Step(kDt);
    EXPECT_EQ(events, (Log{"available:0", "rewarded:CoinReward", "rewardedClosed"}));
}

// ---- the back key ----

TEST_F(LocalAdTest, TheBackKeyFollowsTheCardOnScreen) {
    struct Case {
        const char* name;
        bool rewarded;          // which card
        float after;            // seconds on screen when the key comes
        bool closes;            // the card goes
        const char* lastEvent;  // after the next Update ("" = none)
    };
    const Case cases[] = {
        {"interstitial in its countdown", false, 2, false, ""},
        {"interstitial after its countdown", false, 5, true, "interClosed"},
        {"rewarded before its end", true, 6, true, "rewardedClosed"},
        {"rewarded after its end", true, 15, true, "rewardedClosed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock does not move between the cases, so a stored show would be 0 s old and its
        // spacing of 60 s would refuse the second interstitial. It must come before Remake(),
        // which reads the store.
        engine::PrefStore::Current().DeleteAll();  // no spacing left from the case before
        Remake();
        InitNetwork();
        EXPECT_FALSE(net->OnBackKey()) << "no card";
        Call([&] { net->LoadInterstitial(); });
        // Long enough for both kinds, 2 s for the interstitial and 3 s for the rewarded video, so
        // either card can be shown.
        Step(3);
        events.clear();
        Call([&] {
            c.rewarded ? net->ShowRewardedVideo("CoinReward") : net->ShowInterstitial("DefaultInter");
        });
        ASSERT_TRUE(net->IsShowingFullScreen());
        Step(c.after);
        // The key is taken whenever a card is up, even in the countdown when it closes nothing.
        Call([&] { EXPECT_TRUE(net->OnBackKey()); });
        EXPECT_EQ(net->IsShowingFullScreen(), !c.closes);
        Step(kDt);
        EXPECT_EQ(events.empty() ? std::string() : events.back(), c.lastEvent);
        // The condition converts to 1 or 0: one reward for the rewarded card that ran its full 15
        // s, none in the other cases.
        EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded:CoinReward"),
                  c.rewarded && c.after >= 15);
    }
}

TEST_F(LocalAdTest, TheOverlayStaysAboveLaterLayersAndATreeGoingFirstClosesTheCard) {
    InitNetwork();
    ui->AddChild<engine::Node>("EffectsOnPopupCanvas");  // a layer made after the network
    Step(3);
    // The overlay has moved behind the new layer in child order, which keeps it on top.
    EXPECT_EQ(ui->Child(ui->ChildCount() - 1), net->Overlay());
    events.clear();
    Call([&] { net->ShowRewardedVideo("CoinReward"); });
    ASSERT_TRUE(net->IsShowingFullScreen());
    ui->Destroy();
    // The tree goes during this frame, with no network Update yet, so the card is already gone
    // while its close event is still waiting.
    Frames(1);
    EXPECT_EQ(net->Overlay(), nullptr);
    EXPECT_FALSE(net->IsShowingFullScreen());
    Step(kDt);
    EXPECT_EQ(events, (Log{"available:0", "rewardedClosed"}));
    // Gives the next video time to load, so that the refusal below comes from the lost overlay.
    Step(3);
    Call([&] { net->ShowRewardedVideo("CoinReward"); });  // refused: nowhere to draw
    Step(kDt);
    EXPECT_EQ(events.back(), "rewardedClosed");
    // The network must also survive being destroyed after its tree. The reset in TearDown then
    // finds nothing to do.
    net.reset();
}

// ---- pause ----

TEST_F(LocalAdTest, APauseFreezesLoadingAndCountdowns) {
    InitNetwork();
    Call([&] { net->LoadInterstitial(); });
    Step(1);
    net->OnApplicationPause(true);
    // Step() keeps calling Update during the pause, so the network itself has to ignore the time.
    // The interstitial stays at 1 s of its 2 and the rewarded video at 1 s of its 3.
    Step(10);
    EXPECT_FALSE(net->IsInterstitialReady());
    EXPECT_FALSE(net->IsRewardedVideoAvailable());
    net->OnApplicationPause(false);
    Step(2);
    ASSERT_TRUE(net->IsInterstitialReady());
    Call([&] { net->ShowInterstitial("DefaultInter"); });
    Step(2);
    net->OnApplicationPause(true);
    Step(30);
    // 2 s of the 5 ran before the pause, and the 30 s within it take nothing off the 3 that are
    // left.
    EXPECT_FLOAT_EQ(net->CardSecondsLeft(), 3);
    EXPECT_EQ(Find("AdCountdown/Label")->GetText(), "Close in 3");
    net->OnApplicationPause(false);
    Step(3);
    EXPECT_TRUE(ActiveCloseButton());
}

// ---- events come from Update only ----

TEST_F(LocalAdTest, RefusedShowsCloseOnTheNextUpdate) {
    InitNetwork();
    // nothing loaded yet: both refused
    Call([&] {
        net->ShowInterstitial("DefaultInter");
        net->ShowRewardedVideo("CoinReward");
    });
    EXPECT_FALSE(net->IsShowingFullScreen());
    EXPECT_TRUE(events.empty());
    Step(kDt);
    // Both events come in one Update, in the order of the requests.
    EXPECT_EQ(events, (Log{"interClosed", "rewardedClosed"}));

    // a second card over the first is refused; the first goes on
    Step(3);
    Call([&] { net->LoadInterstitial(); });
    Step(2);
    events.clear();
    Call([&] { net->ShowRewardedVideo("CoinReward"); });
    Call([&] { net->ShowInterstitial("DefaultInter"); });
    Step(kDt);
    // The first event belongs to the rewarded video now in use, the second to the refused
    // interstitial. No rewardedClosed appears, because the first card stays up.
    EXPECT_EQ(events, (Log{"available:0", "interClosed"}));
    EXPECT_TRUE(net->IsShowingFullScreen());
    EXPECT_TRUE(net->IsInterstitialReady()) << "the refused interstitial is still there";
    nlohmann::json dump;
    net->DumpState(dump);
    EXPECT_EQ(dump["card"]["kind"], "rewarded");
    EXPECT_EQ(dump["interReady"], true);
}

}  // namespace
}  // namespace KQ::Platform
