/*
 * Plays the part of an ad network without showing any ad: calls made by the game are recorded by
 * name and argument, and the network's side of the story comes from direct Set and Fire calls or
 * from a text file of timed events. LoadText turns that file into steps, and Update moves the
 * clock, runs the steps that are due through the same Set and Fire methods, then delivers the
 * queued events. State such as the card on screen changes as soon as something is fired, while the
 * handlers hear of it only from Update. Showing an ad notes the card and its start time, against
 * which the closing and reward steps are timed.
 */
#include "platform/ScriptedAdNetwork.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace KQ::Platform {

namespace {

const char* KindName(ScriptedAdNetwork::CardKind kind) {
    switch (kind) {
        case ScriptedAdNetwork::CardKind::Interstitial:
            return "interstitial";
        case ScriptedAdNetwork::CardKind::Rewarded:
            return "rewarded";
        case ScriptedAdNetwork::CardKind::None:
            break;
    }
    return "none";
}

// The card an event of the file needs on screen (None: the event needs no card).
ScriptedAdNetwork::CardKind CardOf(const std::string& event) {
    // These events are timed from the moment their card went up, not from the start of the clock,
    // so RunDueSteps and DumpState both rely on this mapping.
    if (event == "reward-earned" || event == "video-closed") return ScriptedAdNetwork::CardKind::Rewarded;
    if (event == "inter-closed") return ScriptedAdNetwork::CardKind::Interstitial;
    return ScriptedAdNetwork::CardKind::None;
}

}  // namespace

void ScriptedAdNetwork::Record(std::string name, std::string arg) {
    calls_.push_back({std::move(name), std::move(arg)});
}

// Without `arg` the name alone decides; an empty string as `arg` is a real filter and matches only
// calls recorded with no argument.
int ScriptedAdNetwork::CountCalls(const std::string& name, const std::optional<std::string>& arg) const {
    int n = 0;
    for (const Call& c : calls_)
        if (c.name == name && (!arg || c.arg == *arg)) ++n;
    return n;
}

void ScriptedAdNetwork::SetRewardedAvailable(bool available) {
    rewardedAvailable_ = available;
    // The handler is looked up in events_ at delivery, so an event already queued goes to whatever
    // SetEvents installed last.
    pending_.push_back([this, available] {
        if (events_.rewardedVideoAvailabilityChanged) events_.rewardedVideoAvailabilityChanged(available);
    });
}

// One collection serves both ad kinds: a capped name is reported as capped for interstitials and
// for rewarded videos alike.
void ScriptedAdNetwork::SetCapped(const std::string& placementName, bool capped) {
    if (capped)
        capped_.insert(placementName);
    else
        capped_.erase(placementName);
}

void ScriptedAdNetwork::FireInterstitialClosed() {
    // A rewarded card stays up here, but the closed event is queued in either case.
    if (card_ == CardKind::Interstitial) card_ = CardKind::None;
    pending_.push_back([this] {
        if (events_.interstitialClosed) events_.interstitialClosed();
    });
}

void ScriptedAdNetwork::FireRewarded(std::optional<std::string> placementName) {
    // The name is fixed now rather than at delivery, so a card shown in between cannot change who
    // gets the reward. cardPlacement_ outlives the card, so a reward fired after the close still
    // names the last one shown.
    std::string name = placementName ? *placementName : cardPlacement_;
    pending_.push_back([this, name] {
        if (events_.rewardedVideoRewarded) events_.rewardedVideoRewarded(name);
    });
}

void ScriptedAdNetwork::FireRewardedClosed() {
    if (card_ == CardKind::Rewarded) card_ = CardKind::None;
    pending_.push_back([this] {
        if (events_.rewardedVideoClosed) events_.rewardedVideoClosed();
    });
}

void ScriptedAdNetwork::FireBannerLoaded() {
    bannerLoaded_ = true;
    bannerHidden_ = false;  // a freshly loaded banner shows
    pending_.push_back([this] {
        if (events_.bannerLoaded) events_.bannerLoaded();
    });
}

// ---------------------------------------------------------------- the event file

bool ScriptedAdNetwork::LoadFile(const std::string& file, std::string& error) {
    const auto text = engine::Resources::ReadFile(file);
    if (!text) {
        error = "cannot read the ad events \"" + file + "\"";
        return false;
    }
    return LoadText(*text, file, error);
}

bool ScriptedAdNetwork::LoadText(const std::string& text, const std::string& origin, std::string& error) {
    // Steps are gathered locally and replace steps_ only once the whole text has parsed; on an
    // error the earlier script and its position stay as they were.
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string where = origin + ":" + std::to_string(number) + ": ";
        Step step;
        step.line = number;
        const std::string& t = w[0];
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), step.seconds);
        // The whole word must be a number, so "1.5s" is refused, and the finite check is needed
        // because from_chars accepts "inf" and "nan".
        if (ec != std::errc() || p != t.data() + t.size() || !std::isfinite(step.seconds) ||
            step.seconds < 0) {
            error = where + "a time in seconds (0 or more) comes first, got \"" + t + "\"";
            return false;
        }
        if (w.size() < 2) {
            error = where + "an event follows the time";
            return false;
        }
        step.event = w[1];
        const std::string& e = step.event;
        size_t minArgs = 0, maxArgs = 0;
        if (e == "available" || e == "cap" || e == "uncap") {
            minArgs = maxArgs = 1;
        } else if (e == "reward-earned") {
            maxArgs = 1;
        } else if (e != "banner-loaded" && e != "inter-ready" && e != "video-closed" && e != "inter-closed") {
            error = where + "unknown event \"" + e + "\"";
            return false;
        }
        // The time and the event name are not arguments: "2 cap Foo" has three words and so one
        // argument.
        const size_t args = w.size() - 2;
        if (args < minArgs || args > maxArgs) {
            error = where + "\"" + e + "\" takes " +
                    (minArgs == maxArgs ? std::to_string(minArgs) : "at most " + std::to_string(maxArgs)) +
                    " argument(s), got " + std::to_string(args);
            return false;
        }
        if (args == 1) step.arg = w[2];
        if (e == "available" && step.arg != "true" && step.arg != "false") {
            error = where + "\"available\" takes true or false, got \"" + step.arg + "\"";
            return false;
        }
        steps.push_back(std::move(step));
    }
    steps_ = std::move(steps);
    // The clock is not reset, so steps of a newly loaded script whose time has already passed run
    // on the next Update.
    nextStep_ = 0;
    return true;
}

// Steps run strictly in file order, and the first one not yet due holds back those after it, even
// if their own times have passed. A card step waits for a card of its kind and counts from its
// showing: with an interstitial shown at 12, "5 inter-closed" runs at 17.
void ScriptedAdNetwork::RunDueSteps() {
    while (nextStep_ < steps_.size()) {
        const Step& step = steps_[nextStep_];
        const CardKind need = CardOf(step.event);
        if (need != CardKind::None) {
            // The small tolerance keeps rounding in the summed clock from delaying a step by a
            // whole Update.
            if (card_ != need || clock_ - cardShownAt_ + 1e-9 < step.seconds) return;
        } else if (clock_ + 1e-9 < step.seconds) {
            return;
        }
        // RunStep only changes state and queues events, with no handler called, so `step` stays a
        // valid reference into steps_ throughout.
        ++nextStep_;
        engine::Log::Info("scripted ads: line " + std::to_string(step.line) + " " + step.event +
                          (step.arg.empty() ? "" : " " + step.arg));
        RunStep(step);
    }
}

void ScriptedAdNetwork::RunStep(const Step& step) {
    const std::string& e = step.event;
    if (e == "available") {
        SetRewardedAvailable(step.arg == "true");
    } else if (e == "banner-loaded") {
        FireBannerLoaded();
    } else if (e == "inter-ready") {
        SetInterstitialReady(true);
    } else if (e == "cap") {
        SetCapped(step.arg, true);
    } else if (e == "uncap") {
        SetCapped(step.arg, false);
    } else if (e == "reward-earned") {
        // With no placement in the file, FireRewarded falls back to that of the current card.
        FireRewarded(step.arg.empty() ? std::nullopt : std::optional<std::string>(step.arg));
    } else if (e == "video-closed") {
        FireRewardedClosed();
    } else if (e == "inter-closed") {
        FireInterstitialClosed();
    }
}

// ---------------------------------------------------------------- AdNetwork

void ScriptedAdNetwork::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    std::string units;
    // Units are joined by commas after the key: key "k" with units "a" and "b" is recorded as "k
    // a,b". With no units the trailing space remains, which matters when matching in CountCalls.
    for (const auto& u : adUnits) units += (units.empty() ? "" : ",") + u;
    Record("Init", appKey + " " + units);
}

void ScriptedAdNetwork::ValidateIntegration() {
    Record("ValidateIntegration");
}

void ScriptedAdNetwork::SetAdaptersDebug(bool on) {
    Record("SetAdaptersDebug", on ? "true" : "false");
}

void ScriptedAdNetwork::ShouldTrackNetworkState(bool on) {
    Record("ShouldTrackNetworkState", on ? "true" : "false");
}

void ScriptedAdNetwork::SetEvents(AdNetworkEvents events) {
    Record("SetEvents");
    events_ = std::move(events);
}

void ScriptedAdNetwork::LoadBanner() {
    // Only the call is noted; the banner counts as loaded when FireBannerLoaded runs, by hand or
    // from the script.
    Record("LoadBanner");
}

void ScriptedAdNetwork::DisplayBanner() {
    Record("DisplayBanner");
    bannerHidden_ = false;
}

void ScriptedAdNetwork::HideBanner() {
    Record("HideBanner");
    bannerHidden_ = true;
}

void ScriptedAdNetwork::LoadInterstitial() {
    Record("LoadInterstitial");
}

bool ScriptedAdNetwork::IsInterstitialPlacementCapped(const std::string& placementName) const {
    return capped_.count(placementName) > 0;
}

void ScriptedAdNetwork::ShowInterstitial(const std::string& placementName) {
    Record("ShowInterstitial", placementName);
    interstitialReady_ = false;  // the loaded one is used up
    card_ = CardKind::Interstitial;
    cardPlacement_ = placementName;
    // Restarts the timing for "inter-closed", which is measured from here.
    cardShownAt_ = clock_;
}

bool ScriptedAdNetwork::IsRewardedVideoPlacementCapped(const std::string& placementName) const {
    return capped_.count(placementName) > 0;
}

void ScriptedAdNetwork::ShowRewardedVideo(const std::string& placementName) {
    Record("ShowRewardedVideo", placementName);
    card_ = CardKind::Rewarded;
    cardPlacement_ = placementName;
    cardShownAt_ = clock_;
}

void ScriptedAdNetwork::OnApplicationPause(bool paused) {
    Record("OnApplicationPause", paused ? "true" : "false");
}

// The order matters: steps see the advanced clock, and events they fire go out in this same
// Update. All due steps have changed the state before the first handler runs.
void ScriptedAdNetwork::Update(float dt) {
    clock_ += dt;
    RunDueSteps();
    // what was fired until now, in order; events fired by a handler wait for the next Update
    std::deque<std::function<void()>> due;
    // Swapping the queue out also lets handlers push to pending_ without disturbing the loop
    // below.
    due.swap(pending_);
    for (auto& deliver : due) deliver();
}

bool ScriptedAdNetwork::OnBackKey() {
    // The key is consumed while a card is up but does not close it; without a card it is left to
    // the caller and not recorded.
    if (card_ == CardKind::None) return false;
    Record("OnBackKey");
    return true;
}

void ScriptedAdNetwork::DumpState(nlohmann::json& out) const {
    out["network"] = "scripted";
    out["bannerShown"] = IsBannerVisible();
    if (card_ == CardKind::None) {
        out["card"] = nullptr;
        return;
    }
    // secondsLeft stays null when no remaining step closes this card, as when the close is fired
    // by hand.
    nlohmann::json card = {
        {"kind", KindName(card_)}, {"placement", cardPlacement_}, {"secondsLeft", nullptr}};
    // the next step of the file that closes this card tells how long it stays
    for (size_t i = nextStep_; i < steps_.size(); ++i) {
        const Step& s = steps_[i];
        if (CardOf(s.event) != card_) continue;
        // A reward leaves the card up, so the search goes on to the closing step.
        if (s.event == "reward-earned") continue;
        // Shown at 12 with the clock at 14, a close step of 5 gives 3 seconds left. The floor of 0
        // covers a close that is overdue because an earlier step is still waiting.
        card["secondsLeft"] = std::max(0.0, s.seconds - (clock_ - cardShownAt_));
        break;
    }
    out["card"] = std::move(card);
}

}  // namespace KQ::Platform
