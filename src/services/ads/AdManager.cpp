/*
 * Stands between the game's ad requests and the network object it owns. A request passes the
 * checks here before it reaches the network, and the network answers later through the callbacks
 * set in InitAdManager. An interstitial keeps its caller's completion in onCompleteInter from show
 * to close; a rewarded video keeps isRewardVideoShown, isRewarded and its placement name over the
 * same span. The banner needs two flags, loaded and wanted, because a load can finish after the
 * wish has changed. isInit turns true only at the end of a successful InitAdManager, and the show
 * methods test it before they use network_.
 */
#include "services/ads/AdManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/StateDump.h"
#include "platform/AdSettings.h"
#include "platform/ScriptedAdNetwork.h"

namespace KQ {

namespace {

// Starting from an explicit object makes an empty map come out as {} instead of null.
nlohmann::json Counts(const std::map<std::string, int>& counts) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [name, n] : counts) out[name] = n;
    return out;
}

}  // namespace

AdManager::AdManager() {
    SetUpdateEnabled(true);
    pauseSubscription_ =
        engine::Engine::Get().onApplicationPause.Add([this](bool paused) { OnApplicationPause(paused); });
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json requests = nlohmann::json::array();
        for (auto placement : interRequests) requests.push_back(std::string(InterPlacementName(placement)));
        out["adRequests"] = requests;

        nlohmann::json network = nlohmann::json::object();
        // The network fills its own object first, because "shown" and "card" below are picked out
        // of it. With no network the object stays empty, which gives false and null there.
        if (network_) network_->DumpState(network);
        nlohmann::json ads = {
            {"isInit", isInit},
            {"banner",
             {{"loaded", isLoadedBanner},
              {"wanted", isShownBanner},
              {"shown", network.value("bannerShown", false)}}},
            {"isRewardVideoShown", isRewardVideoShown},
            {"card", network.contains("card") ? network["card"] : nlohmann::json()},
            {"requests",
             {{"interstitial", Counts(interRequestCount_)}, {"rewarded", Counts(rewardRequestCount_)}}},
            {"shown", {{"interstitial", Counts(interShown_)}, {"rewarded", Counts(rewardShown_)}}},
            {"network", network},
        };
        out["ads"] = std::move(ads);
    });
}

AdManager::~AdManager() = default;

void AdManager::SetNetwork(std::unique_ptr<KQ::Platform::AdNetwork> network) {
    network_ = std::move(network);
}

void AdManager::InitAdManager() {
    std::string error;
    if (!InitAdManager(error)) engine::Log::Error("[ZD] ads off: " + error);
}

bool AdManager::InitAdManager(std::string& error) {
    // A repeated call succeeds without making a new AdListener, so handlers already added to the
    // present one stay connected.
    if (isInit) return true;
    std::string settingsError;
    // Settings are read before anything is created. A failure therefore leaves isInit false and
    // the network and listener as they were, and the call can be made again.
    const auto settings =
        KQ::Platform::AdSettings::Load(KQ::Platform::AdSettings::DefaultFile(), settingsError);
    if (!settings) {
        error = settingsError;
        return false;
    }
    if (!network_) network_ = std::make_unique<KQ::Platform::ScriptedAdNetwork>();

    // Must exist before the events are set: the reward handlers use adListener without a null
    // check.
    adListener = std::make_unique<AdListener>();
    network_->Init(settings->appKey, settings->adUnits);
    if (isDebug) {
        network_->ValidateIntegration();
        network_->SetAdaptersDebug(true);
    }
    network_->ShouldTrackNetworkState(true);
    KQ::Platform::AdNetworkEvents events;
    events.interstitialClosed = [this] { InterstitialAdClosedEvent(); };
    events.rewardedVideoClosed = [this] { RewardedVideoAdClosedEvent(); };
    events.rewardedVideoAvailabilityChanged = [this](bool available) {
        RewardedVideoAvailabilityChangedEvent(available);
    };
    events.rewardedVideoRewarded = [this](const std::string& name) { RewardedVideoAdRewardedEvent(name); };
    events.bannerLoaded = [this] { OnLoadedBannerEvent(); };
    network_->SetEvents(std::move(events));
    // Loads start after SetEvents, so a banner that finishes loading at once still reaches
    // OnLoadedBannerEvent.
    network_->LoadBanner();
    network_->LoadInterstitial();
    isInit = true;
    return true;
}

void AdManager::OnUpdate(float dt) {
    if (network_ && isInit) network_->Update(dt);
}

// ---------------------------------------------------------------- banner

void AdManager::ShowBanner(bool isShow) {
    if (!isInit) return;
    if (isShow) {
        if (isLoadedBanner)
            network_->DisplayBanner();
        else
            network_->LoadBanner();
    } else if (isLoadedBanner) {
        network_->HideBanner();
    }
    // Kept even when no banner is loaded yet, since OnLoadedBannerEvent decides by it.
    // ShowBanner(true) then ShowBanner(false) before the load ends leaves false here, and the
    // banner is hidden on arrival.
    isShownBanner = isShow;
}

void AdManager::OnLoadedBannerEvent() {
    engine::Log::Info("[ZD] BANNER LOADED!!!");
    isLoadedBanner = true;
    if (!isShownBanner) network_->HideBanner();
}

void AdManager::OnApplicationPause(bool isPaused) {
    if (network_ && isInit) network_->OnApplicationPause(isPaused);
    if (!isShowBannerDuringBackground) return;
    // A return still waiting is cancelled before anything else. If the app resumes and is paused
    // again 0.3 s later, the wait due at 0.5 s would otherwise show the banner in the background.
    StopCo(delayBanner_);
    delayBanner_ = {};
    if (isPaused)
        ShowBanner(false);
    else
        delayBanner_ = StartCo(ShowDelayBanner(), "ShowDelayBanner");
}

engine::Routine AdManager::ShowDelayBanner() {
    co_await engine::Seconds{0.5f};
    engine::Log::Info("SHOW DELAY BANNER");
    // The scene is asked after the wait, not before, because the player may leave the play scene
    // during that half second. An unset isInGameScene counts as no.
    if (isInGameScene && isInGameScene()) ShowBanner(true);
}

// ---------------------------------------------------------------- interstitials

void AdManager::ShowInterstitial(std::function<void()> onComplete, InterPlacement interPlacement) {
    const std::string name(InterPlacementName(interPlacement));
    // Recorded ahead of every check, so the list and the count also hold requests that were
    // capped, not ready or made before initialisation.
    interRequests.push_back(interPlacement);
    ++interRequestCount_[name];
    engine::Log::Info("[ZD] INTER REQUEST: " + name);
    // isInit comes first because network_ may still be null without it. A capped placement falls
    // through to the immediate callback and asks for no load.
    if (isInit && !network_->IsInterstitialPlacementCapped(name)) {
        if (network_->IsInterstitialReady()) {
            // never over another full-screen ad (its caller would lose its callback), nor when
            // the game says not now: the caller goes on at once, the loaded ad waits
            const bool coverFree = !isRewardVideoShown && !network_->IsShowingFullScreen();
            if (coverFree && (!canShowInterstitialNow || canShowInterstitialNow())) {
                // Stored before the network is called, so an ad that closes during the call still
                // finds its callback. The return below then skips the immediate call at the end,
                // which keeps it to a single run.
                onCompleteInter = std::move(onComplete);
                ++interShown_[name];
                network_->ShowInterstitial(name);
                return;
            }
            engine::Log::Info("[ZD] INTER NOT NOW");
        } else {
            // This load serves a later request; the present caller goes on without an ad.
            network_->LoadInterstitial();
        }
    }
    if (onComplete) onComplete();
}

void AdManager::ShowInterstitial(engine::Clock::TimePoint oldTime, int intervalMin) {
    if (!isInit) return;
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::Now() - oldTime).count();
    engine::Log::Info("TIME DIFF :" + std::to_string(seconds));
    // Whole seconds are compared, with the fraction cut off: intervalMin 2 needs 120, so 119.9 s
    // counts as 119 and shows nothing. Widening to long long before the multiplication keeps a
    // large interval from overflowing int.
    if (seconds >= static_cast<long long>(intervalMin) * 60)
        ShowInterstitial(nullptr, InterPlacement::DefaultInter);
}

bool AdManager::IsCappedIntersitial(InterPlacement intersitialPlacement) const {
    return network_ &&
           network_->IsInterstitialPlacementCapped(std::string(InterPlacementName(intersitialPlacement)));
}

void AdManager::InterstitialAdClosedEvent() {
    engine::Log::Info("[ZD] INTER_AD_CLOSE");
    // taken out first: the callback may ask for the next interstitial
    auto done = std::move(onCompleteInter);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This has
    // to come before done(), which may store a new callback here.
    onCompleteInter = nullptr;
    if (done) done();
    network_->LoadInterstitial();
}

// ---------------------------------------------------------------- rewarded videos

bool AdManager::ShowRewradVideo(RewardPlacement rewardPlacement) {
    if (!isInit) return false;
    const std::string name(RewardPlacementName(rewardPlacement));
    // Counted only after initialisation, unlike interstitial requests, but before the cap and
    // availability checks, so refused attempts are included.
    ++rewardRequestCount_[name];
    if (network_->IsRewardedVideoPlacementCapped(name)) {
        engine::Log::Info("[ZD] RewardVideo Capped!!, Placement: " + name);
        return false;
    }
    if (!network_->IsRewardedVideoAvailable()) {
        engine::Log::Info("[ZD] RewardVideo Available Fail..");
        return false;
    }
    if (isRewardVideoShown) return false;  // no second video over the first
    // The state of the new video is complete before the network is called, because the reward and
    // close handlers read it and could run during that call.
    isRewardVideoShown = true;
    isRewarded = false;
    rewardPlacementOnScreen_ = name;
    ++rewardShown_[name];
    network_->ShowRewardedVideo(name);
    return true;
}

bool AdManager::IsCapped(RewardPlacement rewardPlacement) const {
    return network_ &&
           network_->IsRewardedVideoPlacementCapped(std::string(RewardPlacementName(rewardPlacement)));
}

bool AdManager::IsRewardedVideoAvailable() const {
    return network_ && isInit && network_->IsRewardedVideoAvailable();
}

void AdManager::RewardedVideoAdRewardedEvent(const std::string& placementName) {
    engine::Log::Info("[ZD] Reward Event!: " + placementName);
    // one video pays once, while it is on screen, to the placement it was shown for
    if (!isRewardVideoShown) {
        engine::Log::Info("[ZD] no reward: no rewarded video is on screen");
        return;
    }
    if (isRewarded) {
        engine::Log::Info("[ZD] no reward: the video on screen has paid already");
        return;
    }
    // Set before the listener runs, so a second reward event raised from inside its handlers is
    // refused.
    isRewarded = true;
    if (placementName != rewardPlacementOnScreen_) {
        engine::Log::Info("[ZD] no reward: the video on screen was shown for " + rewardPlacementOnScreen_);
        return;
    }
    // The text must match a placement name exactly, including case; an unknown name is only
    // logged.
    if (auto placement = ParseRewardPlacement(placementName))
        adListener->OnShowDoneRewardVideo(*placement);
    else
        engine::Log::Info("[ZD] no reward for the placement " + placementName);
}

void AdManager::RewardedVideoAdClosedEvent() {
    // Copied and cleared before the listener is told. A handler may start another video at once,
    // which ShowRewradVideo refuses while isRewardVideoShown is true and which resets isRewarded.
    const bool rewarded = isRewarded;
    isRewardVideoShown = false;
    rewardPlacementOnScreen_.clear();
    if (!rewarded) adListener->OnNotCompletedContinueReward.Invoke();
    engine::Log::Info("[ZD] Reward_Ad_Close_Event");
}

void AdManager::RewardedVideoAvailabilityChangedEvent(bool available) {
    adListener->OnChangedRewardAvailablity.Invoke(available);
    engine::Log::Info(std::string("[ZD] Reward_Ad_Can_Availablitiy : ") + (available ? "true" : "false"));
}

bool AdManager::OnBackKey() {
    return network_ && isInit && network_->OnBackKey();
}

}  // namespace KQ
