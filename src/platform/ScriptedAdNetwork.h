#pragma once
// An ad network that does only what it is told: a test sets readiness, availability and caps and
// fires each event when it wants; a run with `--ads scripted:FILE` plays a file of timed events.
// Every call made to it is recorded. Events are delivered from Update, in the order they were
// fired, never from inside the call that asked for an ad.
//
//   ScriptedAdNetwork net;
//   net.SetInterstitialReady(true);
//   ... the game asks for an interstitial ...
//   net.FireInterstitialClosed();   // delivered on the next Update
//
// Event file, one event per line ("#" starts a comment), run in file order, each after the one
// before it:  <seconds> <event> [arg]
//   available true|false    rewarded videos become available or not
//   banner-loaded           the banner asked for has loaded
//   inter-ready             an interstitial is ready
//   cap NAME, uncap NAME    the placement NAME is capped or not any more
//   reward-earned [NAME]    the video on screen pays (reported with NAME, default its placement)
//   video-closed            the video on screen closes
//   inter-closed            the interstitial on screen closes
// The seconds of the last three count from the moment the card of their kind now on screen was
// shown (they wait for such a card); the others count from the start of the run.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"

namespace KQ::Platform {

class ScriptedAdNetwork : public AdNetwork {
  public:
    struct Call {
        std::string name;  // the operation: "Init", "LoadBanner", "ShowInterstitial", ...
        std::string arg;   // its argument as text ("" when none)
    };
    enum class CardKind { None, Interstitial, Rewarded };

    // ---- what a test controls
    void SetInterstitialReady(bool ready) { interstitialReady_ = ready; }
    /// Rewarded videos become available or not; the availability event follows on the next Update.
    void SetRewardedAvailable(bool available);
    void SetCapped(const std::string& placementName, bool capped);
    /// The interstitial on screen closes (its event on the next Update).
    void FireInterstitialClosed();
    /// The video pays; the placement name defaults to the one the video on screen was shown with.
    void FireRewarded(std::optional<std::string> placementName = std::nullopt);
    /// The video on screen closes.
    void FireRewardedClosed();
    /// The banner loads: it shows unless hidden afterwards.
    void FireBannerLoaded();

    // ---- what a test reads
    const std::vector<Call>& Calls() const { return calls_; }
    /// How many calls named `name` were made (with `arg` when given).
    int CountCalls(const std::string& name, const std::optional<std::string>& arg = std::nullopt) const;
    CardKind CardOnScreen() const { return card_; }
    const std::string& CardPlacement() const { return cardPlacement_; }
    bool IsBannerLoaded() const { return bannerLoaded_; }
    bool IsBannerVisible() const { return bannerLoaded_ && !bannerHidden_; }

    /// Reads and checks an event file as a whole. On a bad line: false, and `error` names the
    /// file and line ("FILE:LINE: ...").
    bool LoadFile(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& origin, std::string& error);

    // ---- AdNetwork
    void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    void ValidateIntegration() override;
    void SetAdaptersDebug(bool on) override;
    void ShouldTrackNetworkState(bool on) override;
    void SetEvents(AdNetworkEvents events) override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    bool IsInterstitialPlacementCapped(const std::string& placementName) const override;
    void ShowInterstitial(const std::string& placementName) override;
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
    bool IsRewardedVideoPlacementCapped(const std::string& placementName) const override;
    void ShowRewardedVideo(const std::string& placementName) override;
    void OnApplicationPause(bool paused) override;
    void Update(float dt) override;
    /// The card on screen takes the back key (it does not close on it).
    bool OnBackKey() override;
    bool IsShowingFullScreen() const override { return card_ != CardKind::None; }
    void DumpState(nlohmann::json& out) const override;

  private:
    struct Step {
        int line = 0;
        double seconds = 0;
        std::string event;
        std::string arg;
    };
    void Record(std::string name, std::string arg = {});
    /// Runs the file's steps that are due now.
    void RunDueSteps();
    void RunStep(const Step& step);

    AdNetworkEvents events_;
    std::deque<std::function<void()>> pending_;
    std::vector<Call> calls_;
    std::set<std::string> capped_;
    bool interstitialReady_ = false;
    bool rewardedAvailable_ = false;
    bool bannerLoaded_ = false;
    bool bannerHidden_ = false;
    CardKind card_ = CardKind::None;
    std::string cardPlacement_;
    double cardShownAt_ = 0;
    double clock_ = 0;  // seconds of Update since the start
    std::vector<Step> steps_;
    size_t nextStep_ = 0;
};

}  // namespace KQ::Platform
