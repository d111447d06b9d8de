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
#include <map>
#include <memory>
#include <string>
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

    /// The network to use (before InitAdManager). When none was set, InitAdManager uses a
    /// scripted network with no events (nothing ever loads: the game runs without ads).
    void SetNetwork(std::unique_ptr<KQ::Platform::AdNetwork> network);
    KQ::Platform::AdNetwork* Network() const { return network_.get(); }

    /// Makes the listener, inits the network (app key and ad units from the ad settings),
    /// subscribes to its events, loads a banner and an interstitial.
    void InitAdManager();
    /// The same; false when the ad settings cannot be read (`error` names the file and field),
    /// and then nothing is initialised.
    bool InitAdManager(std::string& error);

    /// Shows (loads first when needed) or hides the bottom banner; the wish is kept.
    void ShowBanner(bool isShow);
    /// Shows a ready interstitial at `interPlacement` unless capped (else asks for a load).
    /// `onComplete` (may be empty) runs exactly once: when the shown ad closes, or at once.
    void ShowInterstitial(std::function<void()> onComplete, InterPlacement interPlacement);
    /// The time-gated form: an interstitial when at least intervalMin minutes passed since oldTime.
    void ShowInterstitial(engine::Clock::TimePoint oldTime, int intervalMin);
    bool IsCappedIntersitial(InterPlacement intersitialPlacement) const;
    /// A rewarded video at `rewardPlacement`, unless capped, unavailable or one is on screen;
    /// true when it was passed to the network. It pays at most once, only while it is on screen
    /// and only to its own placement: a reward event with no video on screen, a second one for
    /// the same video and one under another placement's name pay nothing.
    bool ShowRewradVideo(RewardPlacement rewardPlacement);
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
    /// The placement name the video on screen was shown with ("" when none is).
    const std::string& RewardPlacementOnScreen() const { return rewardPlacementOnScreen_; }
    bool isLoadedBanner = false;
    bool isShownBanner = false;
    /// While true the banner hides when the app goes to the background and comes back after;
    /// true only while the play scene is up.
    bool isShowBannerDuringBackground = false;
    std::function<void()> onCompleteInter;

    /// Set by the app: whether the play scene is the current scene (the banner comes back from
    /// the background only there). Unset: it is not.
    std::function<bool()> isInGameScene;
    /// Set by the app: whether an interstitial may cover the game now (not during the tutorial
    /// nor while the revive offer is up). Unset: always. Asked before every show; a refused show
    /// runs its completion callback at once. No interstitial shows over another full-screen ad.
    std::function<bool()> canShowInterstitialNow;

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
    std::string rewardPlacementOnScreen_;
    std::vector<InterPlacement> interRequests;
    // requests made and ads passed to the network, by placement name (for the dump)
    std::map<std::string, int> interRequestCount_, rewardRequestCount_, interShown_, rewardShown_;
    engine::Subscription pauseSubscription_;
    engine::CoHandle delayBanner_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ
