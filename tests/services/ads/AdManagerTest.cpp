// The ad manager on a scripted network: start-up, the interstitial's completion callback and its
// gates, the time-gated form, rewarded videos and their rewards, the banner across the
// background.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/StateDump.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "services/ads/AdManager.h"
#include "ui/UiTestFixture.h"

namespace {

using KQ::AdManager;
using KQ::InterPlacement;
using KQ::RewardPlacement;
using KQ::Platform::ScriptedAdNetwork;

// Runs the ad manager against a scripted network and an in-memory store. SetUp installs the
// network but does not start the manager: a test calls Init itself, which leaves room to check
// what happens before start-up. The net pointer serves both ways: its setters and Fire calls play
// the network's part, and Calls and CountCalls tell what the manager asked of it. After a Fire
// call the tests run a frame before they look at the result.
class AdManagerTest : public KQ::Test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto s = std::make_unique<engine::MemoryPrefStore>();
        // Ownership passes to PrefStore in the next step, so the plain pointer has to be taken
        // before the move. The same goes for net below.
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        // The store is installed before the data manager starts, so that the user record lives
        // where StoredCoins looks for it.
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        ads = AdManager::Instance();
        auto n = std::make_unique<ScriptedAdNetwork>();
        net = n.get();
        ads->SetNetwork(std::move(n));
    }
    // One test freezes the clock, so it is released here for those that follow. The store is taken
    // out last, after the base fixture has finished, and store must not be used after that.
    void TearDown() override {
        engine::Clock::Reset();
        UiTest::TearDown();
        engine::PrefStore::Install(nullptr);
    }
    // Returns void because ASSERT_TRUE needs it. A failed start ends this helper but not the test
    // that called it.
    void Init() {
        std::string error;
        ASSERT_TRUE(ads->InitAdManager(error)) << error;
    }
    /// The names of the calls made to the network since `from`.
    std::vector<std::string> CallsSince(size_t from) const {
        // from is a value of Calls().size() noted earlier; with no call since then the list is
        // empty.
        std::vector<std::string> out;
        for (size_t i = from; i < net->Calls().size(); ++i) out.push_back(net->Calls()[i].name);
        return out;
    }
    int32_t Coins() { return KQ::GameDataManager2::Instance()->userInfo_Cache.coin->val; }
    // Reads the saved record where Coins reads the cache, so comparing both shows that a reward
    // was saved and not just added in memory. With no record stored, the {} default has no coin
    // value and get throws instead of giving 0.
    int32_t StoredCoins() {
        return nlohmann::json::parse(store->GetString("UserInfo", "{}"))["coin"]["val"].get<int32_t>();
    }
    const KQ::Sdb::CommonSetting& Common() { return *KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get(); }

    engine::MemoryPrefStore* store = nullptr;
    AdManager* ads = nullptr;
    ScriptedAdNetwork* net = nullptr;
};

TEST_F(AdManagerTest, NothingReachesTheNetworkBeforeInitThenInitRunsInItsOrder) {
    // Both kinds of ad are ready, so the missing start-up is the one thing left to hold the
    // requests back.
    net->SetInterstitialReady(true);
    net->SetRewardedAvailable(true);
    int done = 0;
    ads->ShowInterstitial([&] { ++done; }, InterPlacement::DefaultInter);
    EXPECT_EQ(done, 1) << "the caller still goes on";
    ads->ShowRewradVideo(RewardPlacement::CoinReward);
    ads->ShowBanner(true);
    // Five hours away is far beyond the minimum of one minute, so the time gate is not what stops
    // this request.
    ads->ShowInterstitial(engine::Clock::Now() - std::chrono::hours(5), 1);
    Frames(2);
    EXPECT_TRUE(net->Calls().empty());
    EXPECT_FALSE(ads->isShownBanner);
    EXPECT_FALSE(ads->isRewardVideoShown);

    // Set before Init, so the list below is the start-up of a debug run.
    ads->isDebug = true;
    Init();
    // The whole list is compared, so an added, lost or moved call fails. SetEvents stands before
    // the two loads, which means the events are hooked up before an ad is first asked for.
    EXPECT_EQ(CallsSince(0), (std::vector<std::string>{"Init", "ValidateIntegration", "SetAdaptersDebug",
                                                       "ShouldTrackNetworkState", "SetEvents", "LoadBanner",
                                                       "LoadInterstitial"}));
    EXPECT_EQ(net->Calls()[0].arg, "85a3c1f0 rewardedvideo,interstitial,banner");
    EXPECT_TRUE(ads->isInit);
    ASSERT_NE(ads->adListener, nullptr);
}

TEST_F(AdManagerTest, TheCompletionCallbackRunsOnceAtCloseOrAtOnce) {
    Init();
    int done = 0;
    auto count = [&] { ++done; };

    // nothing ready: at once, and a load is asked for
    size_t mark = net->Calls().size();
    ads->ShowInterstitial(count, InterPlacement::DefaultInter);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(CallsSince(mark), std::vector<std::string>{"LoadInterstitial"});

    // ready: shown; the callback waits for the close, then the next one loads
    net->SetInterstitialReady(true);
    mark = net->Calls().size();
    ads->ShowInterstitial(count, InterPlacement::DefaultInter);
    EXPECT_EQ(CallsSince(mark), std::vector<std::string>{"ShowInterstitial"});
    EXPECT_EQ(net->Calls().back().arg, "DefaultInter");
    // Frames pass without a close, and the callback must still be waiting after them.
    Frames(3);
    EXPECT_EQ(done, 1);
    engine::LogCapture log;
    // Moves the mark past ShowInterstitial, so the list below holds just what the close brought
    // about.
    mark = net->Calls().size();
    net->FireInterstitialClosed();
    Frames(1);
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(log.Contains("[ZD] INTER_AD_CLOSE"));
    EXPECT_EQ(CallsSince(mark), std::vector<std::string>{"LoadInterstitial"});
    net->FireInterstitialClosed();  // a stray close runs nothing twice
    Frames(1);
    EXPECT_EQ(done, 2);
}

TEST_F(AdManagerTest, ARefusedInterstitialRunsItsCallbackAtOnceAndShowsNothing) {
    Init();
    bool allowed = true;
    ads->canShowInterstitialNow = [&] { return allowed; };
    // set puts up one obstacle and undo takes it down again, so each case is refused for its own
    // reason alone.
    struct Case {
        const char* what;
        std::function<void()> set, undo;
    };
    const Case cases[] = {
        {"capped", [&] { net->SetCapped("DefaultInter", true); },
         [&] { net->SetCapped("DefaultInter", false); }},
        {"the game says not now", [&] { allowed = false; }, [&] { allowed = true; }},
        {"a rewarded video on screen",
         [&] {
             net->SetRewardedAvailable(true);
             ads->ShowRewradVideo(RewardPlacement::CoinReward);
         },
         [&] {
             // The video has to be closed and the frame run, or it would still block the
             // interstitial asked for after the loop.
             net->FireRewardedClosed();
             Frames(1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An interstitial that is not loaded also runs the callback at once; having one ready
        // rules that path out, so the refusal must come from the obstacle.
        net->SetInterstitialReady(true);
        c.set();
        int done = 0;
        ads->ShowInterstitial([&] { ++done; }, InterPlacement::DefaultInter);
        EXPECT_EQ(done, 1);
        // CountCalls covers the whole test, so 0 here says that none of the cases up to now has
        // shown an ad.
        EXPECT_EQ(net->CountCalls("ShowInterstitial"), 0);
        EXPECT_TRUE(net->IsInterstitialReady()) << "the loaded ad waits for a better moment";
        c.undo();
    }
    // and once nothing holds it back, the same request shows it
    ads->ShowInterstitial(nullptr, InterPlacement::DefaultInter);
    EXPECT_EQ(net->CountCalls("ShowInterstitial"), 1);
}

TEST_F(AdManagerTest, TheTimeGatedFormAsksOnlyAfterTheMinimumAway) {
    const auto now = engine::Clock::Now();
    // With the clock frozen the time away is exact; otherwise 179 seconds could become 180 while
    // the test runs.
    engine::Clock::SetFixed(now);
    Init();
    net->SetInterstitialReady(true);
    struct Case {
        int secondsAway;
        bool shows;
    };
    // The minimum passed below is 3 minutes, that is 180 seconds: 179 falls one short, 180 is just
    // enough.
    for (const Case c : {Case{179, false}, Case{180, true}, Case{3600, true}}) {
        SCOPED_TRACE(c.secondsAway);
        net->SetInterstitialReady(true);
        // The count keeps growing through the rounds, so each round compares with its own starting
        // value.
        const int before = net->CountCalls("ShowInterstitial");
        engine::LogCapture log;
        ads->ShowInterstitial(now - std::chrono::seconds(c.secondsAway), 3);
        EXPECT_TRUE(log.Contains("TIME DIFF :" + std::to_string(c.secondsAway)));
        EXPECT_EQ(net->CountCalls("ShowInterstitial"), before + (c.shows ? 1 : 0));
        // In the 179 second round no ad is open and this is a stray close; in the other two it
        // ends the ad before the next round asks for one.
        net->FireInterstitialClosed();
        Frames(1);
    }
}

TEST_F(AdManagerTest, ASecondVideoRequestIsRefusedWhileTheFirstIsOnScreen) {
    Init();
    net->SetRewardedAvailable(true);
    ads->ShowRewradVideo(RewardPlacement::CoinReward);
    ads->ShowRewradVideo(RewardPlacement::CoinReward);
    ads->ShowRewradVideo(RewardPlacement::ContinueReward);
    // The total and the CoinReward count are both 1, so neither the repeated request nor the one
    // for another placement got through.
    EXPECT_EQ(net->CountCalls("ShowRewardedVideo"), 1);
    EXPECT_EQ(net->CountCalls("ShowRewardedVideo", "CoinReward"), 1);
    EXPECT_TRUE(ads->isRewardVideoShown);
    net->FireRewardedClosed();
    Frames(1);
    EXPECT_FALSE(ads->isRewardVideoShown);
    ads->ShowRewradVideo(RewardPlacement::CoinReward);
    EXPECT_EQ(net->CountCalls("ShowRewardedVideo"), 2) << "the next one once it has closed";

    // capped or unavailable: nothing shows, the log says why
    net->FireRewardedClosed();
    Frames(1);
    engine::LogCapture log;
    // Capping goes by placement, while availability holds for rewarded videos as a whole.
    // ContinueReward is refused here while videos are still available, and the uncapped CoinReward
    // after availability is gone, so each log line has a single cause.
    net->SetCapped("ContinueReward", true);
    ads->ShowRewradVideo(RewardPlacement::ContinueReward);
    EXPECT_TRUE(log.Contains("[ZD] RewardVideo Capped!!, Placement: ContinueReward"));
    EXPECT_TRUE(ads->IsCapped(RewardPlacement::ContinueReward));
    EXPECT_FALSE(ads->IsCapped(RewardPlacement::CoinReward));
    net->SetRewardedAvailable(false);
    ads->ShowRewradVideo(RewardPlacement::CoinReward);
    EXPECT_TRUE(log.Contains("[ZD] RewardVideo Available Fail.."));
    // Still the two shows from before: neither refusal reached the network.
    EXPECT_EQ(net->CountCalls("ShowRewardedVideo"), 2);
    EXPECT_FALSE(ads->isRewardVideoShown);
}

TEST_F(AdManagerTest, TheRevivePaysOnlyWhenTheVideoWasWatchedToTheEnd) {
    Init();
    int revived = 0, notCompleted = 0;
    std::vector<bool> availability;
    auto s1 = ads->adListener->OnContinueReward.Add([&] { ++revived; });
    auto s2 = ads->adListener->OnNotCompletedContinueReward.Add([&] { ++notCompleted; });
    auto s3 = ads->adListener->OnChangedRewardAvailablity.Add([&](bool on) { availability.push_back(on); });
    net->SetRewardedAvailable(true);
    Frames(1);
    EXPECT_EQ(availability, std::vector<bool>{true});

    // closed early
    ads->ShowRewradVideo(RewardPlacement::ContinueReward);
    // No FireRewarded came before this close, which is how a video closed early looks to the
    // manager.
    net->FireRewardedClosed();
    Frames(1);
    EXPECT_EQ(revived, 0);
    EXPECT_EQ(notCompleted, 1);

    // watched: the reward comes before the close, which then raises nothing
    ads->ShowRewradVideo(RewardPlacement::ContinueReward);
    net->FireRewarded();
    net->FireRewardedClosed();
    Frames(1);
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(notCompleted, 1);

    // a reward under a name that is no placement: nothing granted, and its close raises nothing
    const int32_t coins = Coins();
    ads->ShowRewradVideo(RewardPlacement::CoinReward);
    // Differs from CoinReward in upper and lower case alone, so a placement name must match
    // exactly to pay.
    net->FireRewarded("coinreward");
    net->FireRewardedClosed();
    Frames(1);
    EXPECT_EQ(revived, 1);
    EXPECT_EQ(notCompleted, 1);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(AdManagerTest, CoinVideosPayTheirCoinsIntoTheStoredUserRecord) {
    Init();
    const int32_t reward = Common().adReward;
    // With a reward of 0 the coin checks would pass even if nothing were paid.
    ASSERT_GT(reward, 0);
    struct Case {
        RewardPlacement placement;
        int32_t coins;
        int events;
    };
    // If adReward were 50 and the multiple 2, CoinReward would pay 50 and raise OnRewardCoin once,
    // while CoinRewardx2 would pay 100 and not raise it.
    const Case cases[] = {
        {RewardPlacement::CoinReward, reward, 1},
        {RewardPlacement::CoinRewardx2, reward * Common().eventAdRewardMultiple, 0},
    };
    net->SetRewardedAvailable(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(KQ::RewardPlacementName(c.placement)));
        int events = 0;
        auto sub = ads->adListener->OnRewardCoin.Add([&] { ++events; });
        // Read afresh each round, since the second one starts with the coins the first has paid.
        const int32_t before = Coins();
        ads->ShowRewradVideo(c.placement);
        net->FireRewarded();
        Frames(1);
        EXPECT_EQ(Coins(), before + c.coins);
        // Checked before the video closes: the coins are paid and saved at the reward and do not
        // wait for the close.
        EXPECT_EQ(StoredCoins(), before + c.coins);
        EXPECT_EQ(events, c.events);
        net->FireRewardedClosed();
        Frames(1);
    }
}

TEST_F(AdManagerTest, TheBannerShowsOnlyWhenWantedAndComesBackFromTheBackgroundOnlyInPlay) {
    Init();
    bool inPlay = false;
    // Captures inPlay by reference, so changing the variable moves the manager in and out of play.
    ads->isInGameScene = [&] { return inPlay; };
    engine::LogCapture log;
    net->FireBannerLoaded();
    Frames(1);
    EXPECT_TRUE(log.Contains("[ZD] BANNER LOADED!!!"));
    EXPECT_TRUE(ads->isLoadedBanner);
    EXPECT_FALSE(net->IsBannerVisible()) << "loaded at start, hidden until the game wants it";

    // the title: the background never brings it
    ads->isShowBannerDuringBackground = false;
    ads->ShowBanner(false);
    auto& eng = engine::Engine::Get();
    eng.NotifyPause(true);
    eng.NotifyPause(false);
    RunFor(1);
    EXPECT_FALSE(net->IsBannerVisible());
    // Leaving and coming back are both passed on to the network, even though no banner is
    // involved.
    EXPECT_EQ(net->CountCalls("OnApplicationPause"), 2);

    // play: hidden while away, back 0.5 s after the return
    inPlay = true;
    ads->isShowBannerDuringBackground = true;
    ads->ShowBanner(true);
    EXPECT_TRUE(net->IsBannerVisible());
    eng.NotifyPause(true);
    EXPECT_FALSE(net->IsBannerVisible());
    eng.NotifyPause(false);
    // The two waits bracket the delay: after 0.4 s the banner must still be hidden, after 0.6 s in
    // all it must be back.
    RunFor(0.4f);
    EXPECT_FALSE(net->IsBannerVisible());
    RunFor(0.2f);
    EXPECT_TRUE(net->IsBannerVisible());
    EXPECT_TRUE(log.Contains("SHOW DELAY BANNER"));

    // left play within the half second: it stays hidden
    eng.NotifyPause(true);
    eng.NotifyPause(false);
    // Play ends after the return has already started the delay, so the scene has to be looked at
    // when the delay runs out and not just at the return.
    inPlay = false;
    RunFor(1);
    EXPECT_FALSE(net->IsBannerVisible());
}

TEST_F(AdManagerTest, ABannerWantedBeforeItLoadedIsAskedForAndStaysShown) {
    Init();
    // Init has already asked for a banner once, so the new request is counted from there.
    const int loads = net->CountCalls("LoadBanner");
    ads->ShowBanner(true);
    EXPECT_EQ(net->CountCalls("LoadBanner"), loads + 1);
    net->FireBannerLoaded();
    Frames(1);
    EXPECT_TRUE(net->IsBannerVisible());
    // A banner that nobody wants stays hidden once loaded, as the test before shows. Here the wish
    // came before the load, so the load must not hide it even for a moment.
    EXPECT_EQ(net->CountCalls("HideBanner"), 0);
}

TEST_F(AdManagerTest, AnAdOnScreenTakesTheBackKeyAndTheDumpTellsWhatIsUp) {
    Init();
    // With no ad up, the key is left for others to handle.
    EXPECT_FALSE(ads->OnBackKey());
    net->SetRewardedAvailable(true);
    ads->ShowRewradVideo(RewardPlacement::ContinueReward);
    // This request and the interstitial after it are both refused, but the dump still counts them:
    // requests gives 2 and 1, while card names the one video on screen.
    ads->ShowRewradVideo(RewardPlacement::ContinueReward);
    ads->ShowInterstitial(nullptr, InterPlacement::DefaultInter);
    EXPECT_TRUE(ads->OnBackKey());
    const auto dump = engine::StateDump::Build()["ads"];
    EXPECT_EQ(dump["isRewardVideoShown"], true);
    EXPECT_EQ(dump["card"]["kind"], "rewarded");
    EXPECT_EQ(dump["card"]["placement"], "ContinueReward");
    EXPECT_EQ(dump["requests"]["rewarded"]["ContinueReward"], 2);
    EXPECT_EQ(dump["requests"]["interstitial"]["DefaultInter"], 1);
    // Init asked for a banner, but no load event was fired in this test, so asking alone must not
    // count as loaded.
    EXPECT_EQ(dump["banner"]["loaded"], false);
}

}  // namespace
