#pragma once
// The one place that talks to the ad network: the banner during play, paced interstitials and
// rewarded videos. The network is a platform layer (platform/AdNetwork.h): the game's own local
// network in a normal run, a scripted one in tests. Every show request before InitAdManager
// does nothing (an interstitial request still runs its completion callback).
//
//   KQ::AdManager::Instance()->InitAdManager();             // start-up, after the data manager
//   ads->ShowInterstitial(nullptr, InterPlacement::DefaultInter);
//   ads->ShowRewradVideo(RewardPlacement::CoinReward);
//   auto sub = ads->adListener->OnRewardCoin.Add([] { ... });
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "lib/Singleton.h"
#include "platform/AdNetwork.h"
#include "services/ads/AdListener.h"
#include "services/ads/InterPlacement.h"
#include "services/ads/RewardPlacement.h"

namespace KQ {

class AdManager : public KQ::Util::Singleton<AdManager> {
  public:
    AdManager();
    ~AdManager() override;

    /// The network to use (before InitAdManager; the local network when none was set).
    void SetNetwork(std::unique_ptr<KQ::Platform::AdNetwork> network);
    KQ::Platform::AdNetwork* Network() const { return network_.get(); }

    /// Makes the listener, inits the network (app key and ad units from the ad settings),
    /// subscribes to its events, loads a banner and an interstitial.
    void InitAdManager();

    /// Shows (loads first when needed) or hides the bottom banner; the wish is kept.
    void ShowBanner(bool isShow);
    /// Shows a ready interstitial at `interPlacement` unless capped (else asks for a load).
    /// `onComplete` (may be empty) runs exactly once: when the shown ad closes, or at once.
    void ShowInterstitial(std::function<void()> onComplete, InterPlacement interPlacement);
    /// The time-gated form: an interstitial when at least intervalMin minutes passed since oldTime.
    void ShowInterstitial(engine::Clock::TimePoint oldTime, int intervalMin);
    bool IsCappedIntersitial(InterPlacement intersitialPlacement) const;
    /// A rewarded video at `rewardPlacement`, unless capped, unavailable or one is on screen.
    void ShowRewradVideo(RewardPlacement rewardPlacement);
    bool IsCapped(RewardPlacement rewardPlacement) const;
    /// The network's availability of a rewarded video now.
    bool IsRewardedVideoAvailable() const;
    /// The app went to (true) or came back from (false) the background.
    void OnApplicationPause(bool isPaused);
    /// The back key while an ad is on screen: true when the ad took it.
    bool OnBackKey();

    std::unique_ptr<AdListener> adListener;
    bool isDebug = false;
    bool isInit = false;
    bool isRewardVideoShown = false;
    bool isRewarded = false;
    bool isLoadedBanner = false;
    bool isShownBanner = false;
    /// While true the banner hides when the app goes to the background and comes back after;
    /// true only while the play scene is up.
    bool isShowBannerDuringBackground = false;
    std::function<void()> onCompleteInter;

    /// Every interstitial asked for, oldest first (for the dump and tests).
    const std::vector<InterPlacement>& InterstitialRequests() const { return interRequests; }
    bool IsBannerWanted() const { return isShownBanner; }

    void OnUpdate(float dt) override;

  private:
    void InterstitialAdClosedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdRewardedEvent(const std::string& placementName);
    void OnLoadedBannerEvent();
    engine::Routine ShowDelayBanner();

    std::unique_ptr<KQ::Platform::AdNetwork> network_;
    std::vector<InterPlacement> interRequests;
    engine::CoHandle delayBanner_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ
