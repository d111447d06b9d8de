/*
 * Plays the part of an ad service inside the game: loads are timers, and the ads are house ads
 * drawn from sprites in an overlay canvas. Update drives it all: it runs the load timers, advances
 * the open card and then delivers the queued events, so handlers run from there and not from
 * inside a show or close call. Init has to come before the load calls, which do nothing until
 * then. One full-screen card can be open at a time, and card_ tells which kind. Shows are counted
 * per placement and kept in the preference store, where the caps are checked against them.
 */
#include "platform/LocalAdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Screen.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"

namespace KQ::Platform {

using engine::Color;
using engine::Vec2;
using nlohmann::json;

/// The full-screen canvas the network draws in. It tells the network when the tree takes it away.
class LocalAdOverlay : public engine::Canvas {
  public:
    explicit LocalAdOverlay(LocalAdNetwork* network) : Canvas("LocalAdCanvas"), network_(network) {}
    // Runs with network_ still set only when the tree deletes the overlay first; the network then
    // drops its pointers into the tree.
    ~LocalAdOverlay() override {
        if (network_) network_->OverlayGone();
    }
    // Cuts the link back. The network calls it from its own destructor, so that ~LocalAdOverlay
    // does not call into an object that is being destroyed.
    void Release() { network_ = nullptr; }

  private:
    LocalAdNetwork* network_;
};

namespace {

// Colours of the house ads.
constexpr Color kInk = Color::Hex(0x2B1F66);
constexpr Color kPlayGreen = Color::Hex(0x2ED47A);
constexpr Color kPlayGreenDark = Color::Hex(0x1C9A57);
constexpr Color kBadgeYellow = Color::Hex(0xFFD23F);
constexpr Color kBlockColors[] = {Color::Hex(0xFF5A5F), Color::Hex(0xFFB627), Color::Hex(0x3DDC84),
                                  Color::Hex(0x3FA9F5), Color::Hex(0xB36BFF), Color::Hex(0xFF7BC0)};

// The "video": an 8 × 8 board whose two bottom rows fill with falling pieces and clear, on a loop.
constexpr int kBoardCells = 8;
constexpr float kCell = 96;
constexpr float kPieceEvery = 0.9f;  // seconds between two pieces
constexpr float kFall = 0.6f;        // seconds a piece falls
constexpr int kPieces = 5;
// The last piece starts at 4 × 0.9 = 3.6 s and lands at 4.2 s, when the flash begins. It ends at
// 4.9 s, and the board stays empty until the loop restarts at 5.4 s. kPieces has to stay one above
// the highest piece number in kVideoCells, or the flash starts at the wrong moment.
constexpr float kFlashStart = (kPieces - 1) * kPieceEvery + kFall;
constexpr float kFlashEnd = kFlashStart + 0.7f;
constexpr float kLoop = kFlashEnd + 0.5f;
// `piece` sets both the start time and the colour of a cell. Columns count from the left and rows
// from the bottom, both from 0.
struct VideoCell {
    int piece, column, row;
};
// 16 cells, each place of the two bottom rows exactly once; a cell left out would make full rows
// flash with a hole in them.
constexpr VideoCell kVideoCells[] = {
    {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1},  // a square
    {1, 2, 0}, {1, 3, 0}, {1, 4, 0},             // a bar of three
    {2, 5, 0}, {2, 6, 0}, {2, 7, 0}, {2, 7, 1},  // an L
    {3, 2, 1}, {3, 3, 1}, {3, 4, 1},             // another bar
    {4, 5, 1}, {4, 6, 1},                        // a domino: both rows full
};

// The calendar day in the device's time zone, so the daily counts start again at local midnight.
// The text takes 10 characters and its terminator, which fits the buffer.
std::string LocalDay(engine::Clock::TimePoint t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm lt{};
    localtime_r(&tt, &lt);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &lt);
    return buf;
}

// Maps 0..1 to 0..1 in four parabola arcs. The first reaches 1 at t = 1/2.75, about 0.36, and the
// others dip by 0.25, 0.0625 and 0.0156 before they return to 1. In the comma expressions t is
// shifted to the middle of its arc first, then squared.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// The radius is in pixels of the small picture, not in layout units. The ad panel is drawn at 240
// × 375 and shown at 960 × 1500, so its radius of 18 looks like 72.
engine::SpritePtr GradientPanel(int w, int h, float radius, Color top, Color bottom) {
    engine::SpriteCanvas cv(w, h);
    cv.FillGradientRoundedRect(0, 0, float(w), float(h), radius, top, bottom);
    return cv.ToSprite();
}

template <class T>
T* Add(engine::Node& parent, const std::string& name, Vec2 size, Vec2 pos) {
    auto* n = parent.AddChild<T>(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(pos);
    return n;
}

// Takes no presses, so decoration does not block a button or the backdrop under it. A picture that
// has to catch presses must switch that on itself, as the banner strip does.
engine::Image* AddImage(engine::Node& parent, const std::string& name, const engine::SpritePtr& sprite,
                        Color color, Vec2 size, Vec2 pos) {
    auto* img = Add<engine::Image>(parent, name, size, pos);
    img->SetSprite(sprite);
    img->SetColor(color);
    img->SetRaycastTarget(false);
    return img;
}

/// A rounded sprite sliced so that its corners are `radius` layout units.
engine::Image* AddRounded(engine::Node& parent, const std::string& name, const engine::SpritePtr& sprite,
                          float spriteRadius, float radius, Color color, Vec2 size, Vec2 pos) {
    auto* img = AddImage(parent, name, sprite, color, size, pos);
    img->SetType(engine::Image::Type::Sliced);
    // Sprite pixels per layout unit in the corners. For the "Ad" badge 63 / 26 is about 2.4, so
    // the 63 pixel corner comes out 26 units wide: half of the badge's height of 52, which gives
    // round ends. `radius` must not be 0.
    img->SetSlicePixelsPerUnit(spriteRadius / radius);
    return img;
}

// Takes no presses either, so a label does not cover the control it is written on.
engine::Text* AddText(engine::Node& parent, const std::string& name, const std::string& text, int fontSize,
                      Color color, Vec2 size, Vec2 pos, bool bold = false,
                      engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    auto* t = Add<engine::Text>(parent, name, size, pos);
    t->SetText(text);
    t->SetFontSize(fontSize);
    t->SetColor(color);
    t->SetBold(bold);
    t->SetAlignment(align);
    t->SetRaycastTarget(false);
    return t;
}

/// Bold text with a soft drop shadow below it.
void AddShadowedText(engine::Node& parent, const std::string& name, const std::string& text, int fontSize,
                     Vec2 size, Vec2 pos, Color shadow) {
    // The shadow is added first because later siblings are drawn over earlier ones.
    AddText(parent, name + "Shadow", text, fontSize, shadow, size, pos + Vec2{5, -7}, true);
    AddText(parent, name, text, fontSize, Color::White(), size, pos, true);
}

}  // namespace

LocalAdNetwork::LocalAdNetwork(engine::Node& uiRoot, AdSettings settings) : settings_(std::move(settings)) {
    overlay_ = uiRoot.AddChild<LocalAdOverlay>(this);
    // 1 from a 9:16 screen upwards in width, 0 for narrower ones: 1080 × 1920 gives 17280 on both
    // sides and so 1, while 1080 × 2400 gives 17280 against 21600 and so 0. Whole numbers avoid
    // rounding at the border.
    overlay_->SetMatch(engine::Screen::Width() * 16 >= engine::Screen::Height() * 9 ? 1.f : 0.f);
    ReadStore();  // the pictures are drawn when the first ad needs them, off the start path
}

// Release has to come before Detach: otherwise the overlay's destructor would call OverlayGone on
// this half-destroyed network. When the tree went first, overlay_ is already null and nothing is
// left to do.
LocalAdNetwork::~LocalAdNetwork() {
    if (!overlay_) return;
    overlay_->Release();
    if (overlay_->Parent()) overlay_->Detach();  // the overlay and everything in it go now
}

engine::Canvas* LocalAdNetwork::Overlay() const {
    return overlay_;
}

void LocalAdNetwork::OverlayGone() {
    // the tree went first (the game is closing): the card's nodes went with it
    overlay_ = nullptr;
    // These are nulled before CloseCard, which then leaves the nodes alone but still resets the
    // card state and queues the closed event. With overlay_ null, later shows are refused.
    banner_ = nullptr;
    cardRoot_ = nullptr;
    CloseCard();
}

// ---------------------------------------------------------------------------------------------
// set-up and events

void LocalAdNetwork::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    // A second init is ignored, so the rewarded load and the log line happen once.
    if (initialized_) return;
    // A different key is only reported; the network starts all the same.
    if (appKey != settings_.appKey)
        engine::Log::Warning("LocalAdNetwork: init with an app key that is not the one of the ad settings");
    initialized_ = true;
    std::string units;
    for (const auto& u : adUnits) units += (units.empty() ? "" : ", ") + u;
    engine::Log::Info("LocalAdNetwork: init " + appKey + " (" + units + ")");
    // Of the three kinds only the rewarded video starts loading by itself. Interstitials and
    // banners wait for their load calls.
    if (std::find(adUnits.begin(), adUnits.end(), "rewardedvideo") != adUnits.end()) StartRewardedLoad();
}

void LocalAdNetwork::SetEvents(AdNetworkEvents events) {
    events_ = std::move(events);
}

// Holds an event back until Update, so a caller of a show method gets its own call finished before
// a handler runs. The queued functions look up events_ when they fire, so handlers set in the
// meantime are the ones used.
void LocalAdNetwork::QueueEvent(std::function<void()> fire) {
    pending_.push_back(std::move(fire));
}

// ---------------------------------------------------------------------------------------------
// the frame

void LocalAdNetwork::Update(float dt) {
    if (overlay_) {
        // stay above the layers made after the network (effects, toasts)
        auto* parent = overlay_->Parent();
        // Moved only when another layer has come on top, so the order of the tree is left alone in
        // most frames.
        if (parent && parent->Child(parent->ChildCount() - 1) != overlay_) overlay_->SetAsLastSibling();
        // Worked out again in each frame, so that the overlay follows a rotated or resized screen.
        const float match = engine::Screen::Width() * 16 >= engine::Screen::Height() * 9 ? 1.f : 0.f;
        if (overlay_->Match() != match) overlay_->SetMatch(match);
    }
    // While paused, timers and card stand still, but events already queued are still delivered
    // below.
    if (!paused_ && dt > 0) {
        clockSeconds_ += dt;
        // A negative value means that no load runs, and the short circuit then skips the
        // subtraction. With 0.5 s to load and steps of 0.3 s the value goes to 0.2, then to -0.1,
        // and the ad is ready. A load time of 0 is over at the next step.
        if (interLoadLeft_ >= 0 && (interLoadLeft_ -= dt) <= 0) {
            interLoadLeft_ = -1;
            interReady_ = true;
            engine::Log::Info("LocalAdNetwork: interstitial ready");
        }
        // Unlike the interstitial, which callers have to poll, this change is also announced by an
        // event.
        if (rewardedLoadLeft_ >= 0 && (rewardedLoadLeft_ -= dt) <= 0) {
            rewardedLoadLeft_ = -1;
            SetRewardedAvailable(true);
        }
        if (bannerLoadLeft_ >= 0 && (bannerLoadLeft_ -= dt) <= 0) {
            bannerLoadLeft_ = -1;
            bannerLoaded_ = true;
            // Builds the strip on the first load only; the refresh then shows it or keeps it
            // hidden, as the last display or hide call asked.
            BuildBanner();
            RefreshBanner();
            QueueEvent([this] {
                if (events_.bannerLoaded) events_.bannerLoaded();
            });
        }
        AdvanceCard(dt);
    }
    // what was queued before this frame's delivery; what the handlers queue waits a frame
    std::deque<std::function<void()>> now;
    // Events the timers and the card queued above still go out in this frame. Swapping first also
    // lets a handler queue new events without changing the list that is being walked.
    now.swap(pending_);
    for (auto& fire : now) fire();
}

// Update reads this flag: a card with 3 s left when the app goes to the background still has 3 s
// when it comes back.
void LocalAdNetwork::OnApplicationPause(bool paused) {
    paused_ = paused;
}

// ---------------------------------------------------------------------------------------------
// caps

void LocalAdNetwork::RollDay() const {
    // Has to run before showsToday is read or raised, or yesterday's shows would count today. Only
    // the counts go back to 0: lastShownUnix stays, because the spacing between two shows also
    // holds across midnight. Nothing is written here, since the stored day lets ReadStore do the
    // same reset.
    const std::string today = LocalDay(engine::Clock::Now());
    if (today == day_) return;
    day_ = today;
    for (auto& [name, rec] : records_) rec.showsToday = 0;
}

// A placement without a cap entry, or one with no recorded show, is free. Otherwise either limit
// is enough to refuse it, and a limit of 0 or less is switched off.
bool LocalAdNetwork::IsCapped(const std::string& placementName) const {
    const auto cap = settings_.caps.find(placementName);
    if (cap == settings_.caps.end()) return false;
    RollDay();
    const auto it = records_.find(placementName);
    if (it == records_.end()) return false;
    const PlacementRecord& rec = it->second;
    if (cap->second.perDay > 0 && rec.showsToday >= cap->second.perDay) return true;
    // With a spacing of 60 s and a show at 1000, the placement is capped at 1059 and free at 1060.
    // A last show of 0 stands for none so far.
    if (cap->second.minSpacingSeconds > 0 && rec.lastShownUnix > 0) {
        // a clock set back does not lock the placement out until it catches up: a show "later
        // than now" was just now
        const long long now = engine::Clock::UnixSeconds();
        if (rec.lastShownUnix > now) {
            // This is the record that `it` points to, so `since` below comes out as 0. It is
            // written at once so that a restart does not meet the future time again.
            records_[placementName].lastShownUnix = now;
            WriteStore();
        }
        const long long since = now - it->second.lastShownUnix;
        if (static_cast<double>(since) < cap->second.minSpacingSeconds) return true;
    }
    return false;
}

int LocalAdNetwork::ShowsToday(const std::string& placementName) const {
    RollDay();
    // A lookup with find, so that asking about an unknown placement adds no record.
    const auto it = records_.find(placementName);
    return it == records_.end() ? 0 : it->second.showsToday;
}

// Called when a show is accepted, before its card opens, and stored straight away: an ad counts
// even when the app ends before it is closed.
void LocalAdNetwork::CountShow(const std::string& placementName) {
    RollDay();
    PlacementRecord& rec = records_[placementName];
    ++rec.showsToday;
    rec.lastShownUnix = engine::Clock::UnixSeconds();
    WriteStore();
}

void LocalAdNetwork::ReadStore() {
    day_.clear();
    records_.clear();
    auto& store = engine::PrefStore::Current();
    // Without the key there is nothing to restore, and the records stay empty.
    if (!store.HasKey(kStoreKey)) return;
    const std::string text = store.GetString(kStoreKey);
    // Parsing without exceptions: broken text gives a discarded value, which is not an object and
    // so ends up as not sound.
    const json j = json::parse(text, nullptr, false);
    // Turns false at the first thing that cannot be read, but reading goes on, so one bad entry
    // does not cost the others their counts.
    bool sound = j.is_object();
    const long long now = engine::Clock::UnixSeconds();
    if (sound) {
        if (const auto d = j.find("day"); d != j.end() && d->is_string())
            day_ = d->get<std::string>();
        else
            sound = false;
        const auto placements = j.find("placements");
        const bool listed = placements != j.end() && placements->is_object();
        sound = sound && listed;
        // Named on purpose: items() refers to the object it walks, and a temporary would be gone
        // before the loop ran.
        const json none = json::object();
        for (const auto& [name, v] : (listed ? *placements : none).items()) {
            if (!v.is_object()) {
                sound = false;
                continue;
            }
            PlacementRecord rec;
            const auto shows = v.find("shows");
            const auto last = v.find("last");
            // -1 marks a missing or non-integer value, which the range checks below then reject
            // together with negative numbers.
            const long long n = shows != v.end() && shows->is_number_integer() ? shows->get<long long>() : -1;
            const long long t = last != v.end() && last->is_number_integer() ? last->get<long long>() : -1;
            // The upper bound keeps the cast to int exact and leaves room for CountShow to add to
            // it.
            if (n >= 0 && n <= (1 << 30))
                rec.showsToday = static_cast<int>(n);
            else
                sound = false;
            // a show "later than now" is from before the clock was set back: it was just now
            if (t >= 0)
                rec.lastShownUnix = std::min(t, now);
            else
                sound = false;
            // Kept even when one of its two values was bad: an entry with 3 shows and an
            // unreadable time still counts its 3 shows.
            records_[name] = rec;
        }
    }
    if (!sound) {
        // what cannot be read starts from none, after its text is kept aside
        std::string copyKey = std::string(kStoreKey) + ".corrupt";
        bool kept = false;
        // Looks for a free name: ".corrupt", then ".corrupt.2", ".corrupt.3" and so on. It stops
        // early at a copy with the same text, so the same damage is not stored twice.
        for (int n = 2; store.HasKey(copyKey); ++n) {
            if ((kept = store.GetString(copyKey) == text)) break;
            copyKey = std::string(kStoreKey) + ".corrupt." + std::to_string(n);
        }
        // The copy has to be made before WriteStore replaces the original text under the main key.
        if (!kept) store.SetString(copyKey, text);
        engine::Log::Warning(
            std::string("LocalAdNetwork: the stored show counts are unreadable; their text ") +
            (kept ? "was kept before" : "is kept") + " under " + copyKey + ", what could be read is used");
        // Puts a readable value in place, so that the next start does not report the same damage
        // again.
        WriteStore();
    }
    // counts of another day (or of no day) count for nothing today
    RollDay();
}

// The day is stored next to the counts because they mean nothing without it. Each write replaces
// the whole value, with the records of all placements.
void LocalAdNetwork::WriteStore() const {
    json placements = json::object();
    for (const auto& [name, rec] : records_)
        placements[name] = {{"shows", rec.showsToday}, {"last", rec.lastShownUnix}};
    engine::PrefStore::Current().SetString(kStoreKey, json{{"day", day_}, {"placements", placements}}.dump());
}

// Both kinds of ad share one set of records, so an interstitial and a rewarded video shown under
// the same placement name add to the same count.
bool LocalAdNetwork::IsInterstitialPlacementCapped(const std::string& placementName) const {
    return IsCapped(placementName);
}

bool LocalAdNetwork::IsRewardedVideoPlacementCapped(const std::string& placementName) const {
    return IsCapped(placementName);
}

// ---------------------------------------------------------------------------------------------
// interstitials and rewarded videos

void LocalAdNetwork::LoadInterstitial() {
    // Ignored before Init, while an ad is ready and while a load runs, so repeated calls neither
    // restart the timer nor stack up ads.
    if (!initialized_ || interReady_ || interLoadLeft_ >= 0) return;
    interLoadLeft_ = settings_.interstitialLoadSeconds;
}

bool LocalAdNetwork::IsInterstitialReady() const {
    return interReady_;
}

void LocalAdNetwork::ShowInterstitial(const std::string& placementName) {
    // The first reason that applies is logged. The cap check comes last, as it may write to the
    // store. A refusal uses nothing up: an ad that is ready stays ready.
    const char* refusal = !overlay_                 ? "there is nowhere to draw it"
                          : card_ != CardKind::None ? "another ad is on screen"
                          : !interReady_            ? "none is ready"
                          : IsCapped(placementName) ? "the placement is capped"
                                                    : nullptr;
    if (refusal) {
        engine::Log::Info(std::string("LocalAdNetwork: no interstitial for ") + placementName + ": " +
                          refusal);
        // A refusal also ends in the closed event, so a caller that waits for it before going on
        // is not left waiting.
        QueueEvent([this] {
            if (events_.interstitialClosed) events_.interstitialClosed();
        });
        return;
    }
    // The ad is used up here. Closing the card loads no new one, so the next needs another
    // LoadInterstitial.
    interReady_ = false;
    CountShow(placementName);
    OpenInterstitialCard(placementName);
}

void LocalAdNetwork::StartRewardedLoad() {
    if (rewardedAvailable_ || rewardedLoadLeft_ >= 0) return;
    rewardedLoadLeft_ = settings_.rewardedVideoLoadSeconds;
}

// An event goes out on a real change only. The value is captured, so a quick false and true arrive
// as two events in that order and not as the latest state twice.
void LocalAdNetwork::SetRewardedAvailable(bool available) {
    if (rewardedAvailable_ == available) return;
    rewardedAvailable_ = available;
    QueueEvent([this, available] {
        if (events_.rewardedVideoAvailabilityChanged) events_.rewardedVideoAvailabilityChanged(available);
    });
}

bool LocalAdNetwork::IsRewardedVideoAvailable() const {
    return rewardedAvailable_;
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& placementName) {
    const char* refusal = !overlay_                 ? "there is nowhere to draw it"
                          : card_ != CardKind::None ? "another ad is on screen"
                          : !rewardedAvailable_     ? "none is available"
                          : IsCapped(placementName) ? "the placement is capped"
                                                    : nullptr;
    if (refusal) {
        engine::Log::Info(std::string("LocalAdNetwork: no rewarded video for ") + placementName + ": " +
                          refusal);
        QueueEvent([this] {
            if (events_.rewardedVideoClosed) events_.rewardedVideoClosed();
        });
        return;
    }
    // Queues the "not available" event ahead of the card's own events. The next load starts in
    // CloseCard, so no video becomes available while this one plays.
    SetRewardedAvailable(false);
    CountShow(placementName);
    OpenRewardedCard(placementName);
}

bool LocalAdNetwork::IsShowingFullScreen() const {
    return card_ != CardKind::None;
}

// Never negative: a 5 s countdown gives 1.8 after 3.2 s and 0 after 6 s. Without a card it is 0.
float LocalAdNetwork::CardSecondsLeft() const {
    switch (card_) {
        case CardKind::Interstitial:
            return std::max(0.f, settings_.interstitialCountdownSeconds - cardElapsed_);
        case CardKind::Rewarded:
            return std::max(0.f, settings_.rewardedVideoSeconds - cardElapsed_);
        case CardKind::None:
            break;
    }
    return 0;
}

// True means that the key was used up. That also holds for an interstitial still counting down, so
// the key does not reach the game behind the ad.
bool LocalAdNetwork::OnBackKey() {
    if (card_ == CardKind::None) return false;
    // an interstitial waits for its countdown; a rewarded video may be left at any time
    if (card_ == CardKind::Rewarded || CardSecondsLeft() <= 0) CloseCard();
    return true;
}

// Every way of closing ends here: close button, back key and the loss of the overlay. card_ is
// cleared early, so a second call returns at once and each card sends one closed event.
void LocalAdNetwork::CloseCard() {
    if (card_ == CardKind::None) return;
    const CardKind kind = card_;
    engine::Log::Info(std::string("LocalAdNetwork: ") +
                      (kind == CardKind::Interstitial ? "interstitial" : "rewarded") + " card closed" +
                      (kind == CardKind::Rewarded && !cardRewarded_ ? " before its end" : ""));
    card_ = CardKind::None;
    cardPlacement_.clear();
    if (cardRoot_) {
        cardRoot_->SetActive(false);
        cardRoot_->Destroy();
    }
    // The nodes go with the card root, so no pointer into it may outlive this call. AdvanceCard
    // uses these pointers without a null check and relies on card_ being None instead.
    cardRoot_ = countdownPill_ = playNowButton_ = videoBoard_ = nullptr;
    countdownText_ = secondsText_ = captionText_ = nullptr;
    closeButton_ = nullptr;
    progressFill_ = nullptr;
    fallingBlocks_.clear();
    if (kind == CardKind::Interstitial) {
        QueueEvent([this] {
            if (events_.interstitialClosed) events_.interstitialClosed();
        });
    } else {
        // A reward earned was queued earlier by AdvanceCard, so its handler runs before this one.
        // A video left early sends the closed event alone.
        QueueEvent([this] {
            if (events_.rewardedVideoClosed) events_.rewardedVideoClosed();
        });
        StartRewardedLoad();  // the next video
    }
}

// Also called with 0 by the open methods, to bring a new card to its first state without moving
// time on.
void LocalAdNetwork::AdvanceCard(float dt) {
    if (card_ == CardKind::None) return;
    cardElapsed_ += dt;
    const float left = CardSecondsLeft();
    if (card_ == CardKind::Interstitial) {
        if (left > 0) {
            // Rounded up, so 2.1 s reads "Close in 3" and the text does not show 0 while the wait
            // still runs.
            countdownText_->SetText("Close in " + std::to_string(static_cast<int>(std::ceil(left))));
        } else if (!closeButton_->ActiveSelf()) {
            // Done once: after this the close button is active and the branch is skipped.
            countdownPill_->SetActive(false);
            closeButton_->SetActive(true);
        }
        // Swings the size between 0.965 and 1.035, about once in 1.1 s.
        const float pulse = 1 + 0.035f * std::sin(clockSeconds_ * 5.5f);
        playNowButton_->SetLocalScale({pulse, pulse, 1});
        return;
    }
    // the rewarded video
    const float length = settings_.rewardedVideoSeconds;
    // A length of 0 counts as finished and is not divided by.
    const float done = length > 0 ? std::min(1.f, cardElapsed_ / length) : 1;
    // The bar starts as a dot as wide as it is high, 28, and grows to 900; half way it is 28 + 872
    // × 0.5 = 464 wide.
    progressFill_->SetSizeDelta({28 + (900 - 28) * done, 28});
    secondsText_->SetText(std::to_string(static_cast<int>(std::ceil(left))) + " s");
    // The flag lets the reward go out once per card, although the video stays open after its end.
    if (left <= 0 && !cardRewarded_) {
        cardRewarded_ = true;
        captionText_->SetText("Reward earned! Close the video to collect it");
        captionText_->SetColor(kBadgeYellow);
        // Copied, because closing the card clears cardPlacement_ and the event may fire after
        // that.
        const std::string placement = cardPlacement_;
        engine::Log::Info("LocalAdNetwork: rewarded " + placement);
        QueueEvent([this, placement] {
            if (events_.rewardedVideoRewarded) events_.rewardedVideoRewarded(placement);
        });
    }
    // Runs on past the end of the video, so the picture keeps looping until the player closes it.
    AnimateVideo();
}

void LocalAdNetwork::AnimateVideo() {
    const float t = std::fmod(cardElapsed_, kLoop);
    const bool flashing = t >= kFlashStart && t < kFlashEnd;
    // A cosine moved into 0..1: it starts at 1 and comes round about every 0.35 s, which gives two
    // flashes in the 0.7 s.
    const float flash = flashing ? 0.5f + 0.5f * std::cos((t - kFlashStart) * 18) : 0;
    for (const FallingBlock& b : fallingBlocks_) {
        // Below 0 the piece has not started, from 0 to 1 it falls, and above 1 it lies in place.
        const float p = (t - b.start) / kFall;
        const bool shown = p >= 0 && t < kFlashEnd;
        b.image->SetActive(shown);
        if (!shown) continue;
        // Falls from nine cells, or 864 units, above its place down to 0. For row 0 that starts at
        // -336 + 864 = 528, out of sight above the board's upper edge at 384.
        const float drop = (1 - OutBounce(std::min(p, 1.f))) * (kBoardCells + 1) * kCell;
        // Centres the grid on the board: column 0 lies at -3.5 × 96 = -336 and column 7 at 336.
        b.image->SetAnchoredPosition(
            {(b.column - (kBoardCells - 1) / 2.f) * kCell, (b.row - (kBoardCells - 1) / 2.f) * kCell + drop});
        const Color base = b.image->GetColor();
        // At the height of the flash a block is down to 0.4 opacity and up to 1.12 in size.
        // Outside it both go back to 1, so the next loop starts with normal blocks.
        b.image->SetColor({base.r, base.g, base.b, flashing ? 1 - 0.6f * flash : 1});
        const float s = flashing ? 1 + 0.12f * flash : 1;
        b.image->SetLocalScale({s, s, 1});
    }
}

// ---------------------------------------------------------------------------------------------
// drawing

void LocalAdNetwork::MakeSprites() {
    // The white sprite serves as the mark that the whole set exists, so the open methods and
    // BuildBanner can all call this.
    if (sprites_.white) return;  // drawn once
    using engine::SpriteCanvas;
    sprites_.white = SpriteCanvas::White();
    sprites_.rounded = SpriteCanvas::RoundedRect(128, 128, 48, Color::White());
    // A radius of 63 in 128 pixels leaves a middle of 2 pixels, the part that stretches when the
    // sprite is sliced.
    sprites_.pill = SpriteCanvas::RoundedRect(128, 128, 63, Color::White());
    sprites_.circle = SpriteCanvas::Circle(128, Color::White());
    sprites_.star = SpriteCanvas::Star(64, Color::White());
    sprites_.cell = SpriteCanvas::RoundedRect(48, 48, 9, Color::White(), false);
    // the house ad: sky blue into violet; the video: deep night blue; the banner: violet
    sprites_.adPanel = GradientPanel(240, 375, 18, Color::Hex(0x4FC8FF), Color::Hex(0x6A4CFF));
    sprites_.videoPanel = GradientPanel(240, 325, 14, Color::Hex(0x2F2C66), Color::Hex(0x17143A));
    sprites_.bannerStrip = GradientPanel(360, 50, 0, Color::Hex(0x6C4CF0), Color::Hex(0x3E2BA8));
}

const engine::SpritePtr& LocalAdNetwork::TileSprite(int colorIndex) {
    // Wraps round the six colours, so index 7 gives colour 1.
    const size_t i = static_cast<size_t>(colorIndex) % std::size(kBlockColors);
    // Sized for all colours at once: later calls do not grow the list, and references handed out
    // before stay valid.
    if (sprites_.tiles.size() <= i) sprites_.tiles.resize(std::size(kBlockColors));
    if (!sprites_.tiles[i]) sprites_.tiles[i] = engine::SpriteCanvas::BevelTile(96, kBlockColors[i]);
    return sprites_.tiles[i];
}

// The backdrop is the first child, so everything the open methods add afterwards lies above it.
// The overlay must exist, which both callers check first.
engine::Node* LocalAdNetwork::MakeCardRoot(Color backdrop) {
    cardRoot_ = overlay_->AddChild<engine::Node>("AdCard");
    cardRoot_->StretchToParent();
    // the backdrop takes every press meant for what is below
    auto* back = cardRoot_->AddChild<engine::Image>("AdBackdrop", sprites_.white);
    back->StretchToParent();
    back->SetColor(backdrop);
    back->SetRaycastTarget(true);
    return cardRoot_;
}

// Shared by both cards. The interstitial hides it until the countdown is over, while the rewarded
// video shows it from the start.
engine::Button* LocalAdNetwork::MakeCloseButton(engine::Node& parent) {
    auto* b = parent.AddChild<engine::Button>("AdCloseButton", sprites_.circle);
    b->SetAnchor({1, 1});
    b->SetSizeDelta({108, 108});
    b->SetAnchoredPosition({-92, -92});
    b->SetColor(Color(0, 0, 0, 0.55f));
    AddImage(*b, "Ring", engine::SpriteCanvas::RingSprite(128, 6, Color::White()), Color(1, 1, 1, 0.85f),
             {108, 108}, {0, 0});
    AddImage(*b, "Icon", engine::SpriteCanvas::Icon("close", 96, Color::White()), Color::White(), {54, 54},
             {0, 0});
    b->onClick += [this] { CloseCard(); };
    return b;
}

void LocalAdNetwork::OpenInterstitialCard(const std::string& placementName) {
    MakeSprites();
    if (!overlay_) return;
    // The card state is set before anything calls AdvanceCard, which does nothing while card_ is
    // None. The elapsed time and the reward flag must not carry over from the last card.
    card_ = CardKind::Interstitial;
    cardPlacement_ = placementName;
    cardElapsed_ = 0;
    cardRewarded_ = false;
    engine::Log::Info("LocalAdNetwork: interstitial card for " + placementName);
    engine::Node* root = MakeCardRoot(Color(0.07f, 0.06f, 0.14f, 0.96f));

    auto* panel = AddImage(*root, "HouseAd", sprites_.adPanel, Color::White(), {960, 1500}, {0, -20});
    // soft light discs for depth
    AddImage(*panel, "GlowA", sprites_.circle, Color(1, 1, 1, 0.09f), {400, 400}, {-250, 500});
    AddImage(*panel, "GlowB", sprites_.circle, Color(1, 1, 1, 0.07f), {460, 460}, {230, -470});

    auto* badge = AddRounded(*panel, "AdBadge", sprites_.pill, 63, 26, kBadgeYellow, {92, 52}, {-390, 690});
    AddText(*badge, "Label", "Ad", 32, kInk, {92, 52}, {0, 0}, true);

    AddShadowedText(*panel, "AdTitle", "Blockyard", 150, {900, 190}, {0, 545},
                    Color(0.17f, 0.12f, 0.40f, 0.45f));
    AddText(*panel, "AdSlogan", "Fill a line. Clear the board.", 54, Color::White(), {900, 80}, {0, 430});

    // a little pile of blocks, and a piece dropping into its gap
    auto* pile = Add<engine::Node>(*panel, "AdBlocks", {700, 560}, {0, 40});
    // Blocks of 116 in steps of 122 leave gaps of 6. Column 0 is filled in row 0 only, which is
    // the gap the piece drops towards.
    const float step = 122;
    const struct {
        int col, row, color;
    } kPile[] = {{-2, 0, 0}, {-1, 0, 1}, {0, 0, 3}, {1, 0, 2},  {2, 0, 4}, {-2, 1, 5},
                 {-1, 1, 1}, {1, 1, 2},  {2, 1, 0}, {-2, 2, 3}, {2, 2, 4}};
    for (const auto& c : kPile)
        AddImage(*pile, "Block", TileSprite(c.color), Color::White(), {116, 116},
                 {c.col * step, -160 + c.row * step});
    // The fainter copy comes first and higher: y 311 with opacity 0.14, then y 281 with 0.26. Both
    // are above 251, where the upper block of the piece would sit without its tilt.
    for (int i = 0; i < 2; ++i)  // the motion trail, then the piece
        AddImage(*pile, "Trail", TileSprite(1), Color(1, 1, 1, 0.14f + 0.12f * i), {116, 116},
                 {0, 251 + (2 - i) * 30.f});
    auto* piece = Add<engine::Node>(*pile, "FallingPiece", {116, 240}, {0, 190});
    piece->SetLocalRotationZ(-8);
    AddImage(*piece, "Block", TileSprite(1), Color::White(), {116, 116}, {0, -61});
    AddImage(*piece, "Block", TileSprite(1), Color::White(), {116, 116}, {0, 61});

    // stars and a rating line
    for (int i = 0; i < 5; ++i)
        AddImage(*panel, "Star", sprites_.star, kBadgeYellow, {64, 64}, {-144 + i * 72.f, -250});
    AddText(*panel, "AdRating", "4.8  \u2022  Free to play  \u2022  Plays offline", 40, Color(1, 1, 1, 0.92f),
            {900, 60}, {0, -325});

    // the button of the ad: it looks like one and does nothing
    auto* play = Add<engine::Node>(*panel, "AdPlayNow", {620, 160}, {0, -500});
    AddRounded(*play, "Shadow", sprites_.pill, 63, 72, kPlayGreenDark, {620, 150}, {0, -12});
    auto* face = AddRounded(*play, "Face", sprites_.pill, 63, 72, kPlayGreen, {620, 150}, {0, 0});
    AddRounded(*face, "Gloss", sprites_.pill, 63, 40, Color(1, 1, 1, 0.18f), {560, 56}, {0, 36});
    AddText(*face, "Label", "PLAY NOW", 66, Color::White(), {600, 150}, {0, 0}, true);
    // Kept for the pulse in AdvanceCard alone.
    playNowButton_ = play;
    AddText(*panel, "AdFooter", "The relaxing block puzzle", 38, Color(1, 1, 1, 0.75f), {900, 60}, {0, -660});

    // the countdown, then the close button, in the top right corner
    countdownPill_ = AddRounded(*root, "AdCountdown", sprites_.pill, 63, 42, Color(0, 0, 0, 0.55f), {270, 84},
                                {-165, -92});
    countdownPill_->SetAnchor({1, 1});
    countdownText_ = AddText(*countdownPill_, "Label", "", 40, Color::White(), {270, 84}, {0, 0}, true);
    // Set here, because the card may be drawn before the next Update changes the text.
    countdownText_->SetText(
        "Close in " + std::to_string(static_cast<int>(std::ceil(settings_.interstitialCountdownSeconds))));
    closeButton_ = MakeCloseButton(*root);
    closeButton_->SetActive(false);
    // Without a countdown the close button takes the place of the pill at once. Both have to exist
    // by now, so this comes last.
    if (settings_.interstitialCountdownSeconds <= 0) AdvanceCard(0);
}

void LocalAdNetwork::OpenRewardedCard(const std::string& placementName) {
    MakeSprites();
    if (!overlay_) return;
    card_ = CardKind::Rewarded;
    cardPlacement_ = placementName;
    cardElapsed_ = 0;
    cardRewarded_ = false;
    engine::Log::Info("LocalAdNetwork: rewarded card for " + placementName);
    engine::Node* root = MakeCardRoot(Color::Hex(0x0B0A14));

    auto* frame = AddImage(*root, "AdVideo", sprites_.videoPanel, Color::White(), {960, 1300}, {0, 90});
    AddShadowedText(*frame, "AdTitle", "Blockyard", 104, {900, 130}, {0, 540}, Color(0, 0, 0, 0.35f));
    AddText(*frame, "AdSlogan", "Fill lines. Clear them. Relax.", 44, Color(1, 1, 1, 0.8f), {900, 60},
            {0, 450});

    // 8 × 96 = 768 units. The board behind the cells is 36 wider, a margin of 18 on each side.
    const float side = kBoardCells * kCell;
    auto* board = AddRounded(*frame, "AdBoard", sprites_.rounded, 48, 28, Color(0, 0, 0, 0.28f),
                             {side + 36, side + 36}, {0, -70});
    videoBoard_ = Add<engine::Node>(*board, "Cells", {side, side}, {0, 0});
    // Hides the blocks while they are above the board, so that they seem to enter at its top edge.
    videoBoard_->SetClipsChildren(true);
    for (int r = 0; r < kBoardCells; ++r)
        for (int c = 0; c < kBoardCells; ++c)
            AddImage(*videoBoard_, "Cell", sprites_.cell, Color(1, 1, 1, 0.07f), {kCell - 8, kCell - 8},
                     {(c - (kBoardCells - 1) / 2.f) * kCell, (r - (kBoardCells - 1) / 2.f) * kCell});
    fallingBlocks_.clear();
    for (const VideoCell& vc : kVideoCells) {
        FallingBlock b;
        b.image =
            AddImage(*videoBoard_, "Block", TileSprite(vc.piece), Color::White(), {kCell - 4, kCell - 4}, {});
        b.column = vc.column;
        b.row = vc.row;
        // The cells of one piece share a start and so fall together; piece 3 starts at 2.7 s.
        b.start = vc.piece * kPieceEvery;
        fallingBlocks_.push_back(b);
    }

    // the player's bar: progress, seconds left, what the video is for
    AddRounded(*root, "AdProgressBack", sprites_.pill, 63, 14, Color(1, 1, 1, 0.16f), {900, 28}, {0, -650});
    // the fill grows from the left as a pill of its own, so that its round end stays round
    progressFill_ =
        AddRounded(*root, "AdProgress", sprites_.pill, 63, 14, kBadgeYellow, {28, 28}, {-450, -650});
    // With the pivot at the left end, a new width moves only the right end. -450 is the left end
    // of the 900 wide bar behind it.
    progressFill_->SetPivot({0, 0.5f});
    auto* badge = AddRounded(*root, "AdBadge", sprites_.pill, 63, 26, kBadgeYellow, {92, 52}, {88, -92});
    badge->SetAnchor({0, 1});
    AddText(*badge, "Label", "Ad", 32, kInk, {92, 52}, {0, 0}, true);
    AddImage(*root, "AdVideoIcon", engine::SpriteCanvas::Icon("video", 96, Color::White()),
             Color(1, 1, 1, 0.8f), {56, 56}, {-422, -715});
    AddText(*root, "AdVideoLabel", "Rewarded video", 38, Color(1, 1, 1, 0.8f), {500, 60}, {-130, -715}, false,
            engine::TextAlign::MiddleLeft);
    secondsText_ = AddText(*root, "AdSecondsLeft", "", 40, Color::White(), {300, 60}, {300, -715}, true,
                           engine::TextAlign::MiddleRight);
    captionText_ = AddText(*root, "AdCaption", "Watch to the end to get your reward", 44,
                           Color(1, 1, 1, 0.9f), {1000, 70}, {0, -820});
    closeButton_ = MakeCloseButton(*root);
    // Fills in the seconds and puts the blocks in their first state, which were all added at the
    // centre. With a video length of 0 it also grants the reward right away.
    AdvanceCard(0);
}

void LocalAdNetwork::BuildBanner() {
    // A strip already built is used again, and without an overlay there is nowhere to put one.
    if (banner_ || !overlay_) return;
    MakeSprites();
    banner_ = overlay_->AddChild<engine::Image>("AdBanner", sprites_.bannerStrip);
    banner_->SetAsFirstSibling();  // below a card
    auto* strip = static_cast<engine::Image*>(banner_);
    // Anchor and pivot both at the bottom centre, so the strip rests on the lower edge at any
    // screen size.
    strip->SetAnchor({0.5f, 0});
    strip->SetPivot({0.5f, 0});
    strip->SetSizeDelta(kBannerSize);
    strip->SetAnchoredPosition({0, 0});
    strip->SetRaycastTarget(true);  // a press on the banner stays on the banner
    AddImage(*strip, "TopLine", sprites_.white, Color(1, 1, 1, 0.25f), {kBannerSize.x, 3},
             {0, kBannerSize.y / 2 - 2});

    auto* badge = AddRounded(*strip, "AdBadge", sprites_.pill, 63, 14, kBadgeYellow, {52, 30}, {-500, 36});
    AddText(*badge, "Label", "Ad", 20, kInk, {52, 30}, {0, 0}, true);
    auto* icon = Add<engine::Node>(*strip, "AdBlocks", {110, 110}, {-405, -4});
    AddImage(*icon, "Block", TileSprite(0), Color::White(), {50, 50}, {-27, -27});
    AddImage(*icon, "Block", TileSprite(3), Color::White(), {50, 50}, {27, -27});
    AddImage(*icon, "Block", TileSprite(1), Color::White(), {50, 50}, {-27, 27});
    AddText(*strip, "AdTitle", "Blockyard", 50, Color::White(), {480, 64}, {-95, 22}, true,
            engine::TextAlign::MiddleLeft);
    AddText(*strip, "AdSlogan", "The relaxing block puzzle", 32, Color(1, 1, 1, 0.8f), {480, 48}, {-95, -32},
            false, engine::TextAlign::MiddleLeft);
    auto* play = AddRounded(*strip, "AdPlay", sprites_.pill, 63, 40, kPlayGreen, {210, 84}, {385, 0});
    AddText(*play, "Label", "PLAY", 40, Color::White(), {210, 84}, {0, 0}, true);
}

void LocalAdNetwork::RefreshBanner() {
    // The one place that turns the two banner flags into what is seen. Before the strip is built
    // the flags just wait for it.
    if (banner_) banner_->SetActive(IsBannerDisplayed());
}

bool LocalAdNetwork::IsBannerDisplayed() const {
    return bannerLoaded_ && !bannerHidden_;
}

void LocalAdNetwork::LoadBanner() {
    // Only a running load blocks a new one. A call after the banner has loaded runs the timer
    // again and sends bannerLoaded again, with the same strip.
    if (!initialized_ || bannerLoadLeft_ >= 0) return;
    bannerLoadLeft_ = settings_.bannerLoadSeconds;
}

void LocalAdNetwork::DisplayBanner() {
    // May be called before the load is done: the banner then appears when it is.
    bannerHidden_ = false;
    RefreshBanner();
}

void LocalAdNetwork::HideBanner() {
    bannerHidden_ = true;
    RefreshBanner();
}

// ---------------------------------------------------------------------------------------------
// the state dump

void LocalAdNetwork::DumpState(json& out) const {
    out["banner"] = {{"loaded", bannerLoaded_}, {"displayed", IsBannerDisplayed()}};
    out["bannerShown"] = IsBannerDisplayed();  // what the ad manager reports as shown
    if (card_ == CardKind::None) {
        out["card"] = nullptr;
    } else {
        // The time is rounded to hundredths, so 1.237 s is reported as 1.24.
        out["card"] = {{"kind", card_ == CardKind::Interstitial ? "interstitial" : "rewarded"},
                       {"placement", cardPlacement_},
                       {"secondsLeft", std::round(CardSecondsLeft() * 100) / 100},
                       {"rewarded", cardRewarded_}};
    }
    out["interReady"] = interReady_;
    out["rewardedAvailable"] = rewardedAvailable_;
    // Without this a dump made after midnight could still list yesterday's shows. Placements with
    // none today are left out.
    RollDay();
    json shows = json::object();
    for (const auto& [name, rec] : records_)
        if (rec.showsToday > 0) shows[name] = rec.showsToday;
    out["showsToday"] = shows;
}

}  // namespace KQ::Platform
