#pragma once
// What the game needs from an ad network (the mediation layer of a phone build): banner,
// interstitials and rewarded videos, their readiness and capping, and five events. Every event
// is delivered on the game thread, from Update (never from inside a call that asks for an ad).
//
// Two implementations: LocalAdNetwork (the game's own full-screen cards and banner strip, used by
// the game) and ScriptedAdNetwork (fires each event when a test or a script file says).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace KQ::Platform {

struct AdNetworkEvents {
    std::function<void()> interstitialClosed;
    std::function<void()> rewardedVideoClosed;
    std::function<void(bool available)> rewardedVideoAvailabilityChanged;
    /// The reward was earned; the argument is the placement name the video was shown with.
    std::function<void(const std::string& placementName)> rewardedVideoRewarded;
    std::function<void()> bannerLoaded;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    /// The app key (a setting) and the ad units, in the order "rewardedvideo", "interstitial",
    /// "banner". Rewarded videos start loading by themselves; availability is reported.
    virtual void Init(const std::string& appKey, const std::vector<std::string>& adUnits) = 0;
    virtual void ValidateIntegration() {}
    virtual void SetAdaptersDebug(bool /*on*/) {}
    virtual void ShouldTrackNetworkState(bool /*on*/) {}
    virtual void SetEvents(AdNetworkEvents events) = 0;

    /// The standard banner at the bottom; bannerLoaded follows. A loaded banner shows unless hidden.
    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsInterstitialPlacementCapped(const std::string& placementName) const = 0;
    /// interstitialClosed follows when it closes.
    virtual void ShowInterstitial(const std::string& placementName) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual bool IsRewardedVideoPlacementCapped(const std::string& placementName) const = 0;
    /// rewardedVideoRewarded (when earned) and then rewardedVideoClosed follow.
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    virtual void OnApplicationPause(bool paused) = 0;
    /// Advances loading, countdowns and scripted events by `dt` seconds (game thread).
    virtual void Update(float dt) = 0;
    /// The back key while an ad of the network is on screen: true when the ad took it.
    virtual bool OnBackKey() { return false; }
    /// True while a full-screen ad covers the game.
    virtual bool IsShowingFullScreen() const { return false; }
    /// For the state dump: the banner, the ad on screen, the requests made.
    virtual void DumpState(nlohmann::json& /*out*/) const {}
};

}  // namespace KQ::Platform
