#pragma once
// The game's own ad network for builds without a mediation SDK: it serves house ads for
// Blockyard itself, so every ad path of the game runs for real. Interstitials and rewarded videos
// are full-screen cards drawn by our code in an overlay canvas above the popups and effects; the
// banner is a strip at the bottom. Loading takes the delays of the settings file, and shows are
// capped per placement per local calendar day and by a minimum spacing; the counts live in the
// preference store, so they survive a restart.
//
// Everything advances in Update(dt) (game time) and every event is delivered from Update, never
// from inside a Show or Load call, nor from the press of a card's close button.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "platform/AdNetwork.h"
#include "platform/AdSettings.h"

namespace engine {
class Canvas;
class Node;
class Image;
class Text;
class Button;
}  // namespace engine

namespace KQ::Platform {

class LocalAdOverlay;

class LocalAdNetwork : public AdNetwork {
  public:
    /// The preference store key of the show counts.
    static constexpr const char* kStoreKey = "LocalAdNetwork";
    /// The banner strip, in layout units of the 1080 × 1920 reference canvas.
    static constexpr engine::Vec2 kBannerSize{1080, 120};

    /// Makes the overlay canvas as the last child of `uiRoot` (and keeps it last, above layers
    /// added after it) and reads the show counts from the current preference store. The overlay
    /// belongs to the tree: it goes with the network, or earlier with the tree.
    LocalAdNetwork(engine::Node& uiRoot, AdSettings settings);
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void Init(const std::string& appKey, const std::vector<std::string>& adUnits) override;
    void SetEvents(AdNetworkEvents events) override;

    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    bool IsInterstitialPlacementCapped(const std::string& placementName) const override;
    /// Not ready, capped or another card up: no card, and interstitialClosed on the next Update
    /// (so a caller waiting for the close is never left waiting).
    void ShowInterstitial(const std::string& placementName) override;

    bool IsRewardedVideoAvailable() const override;
    bool IsRewardedVideoPlacementCapped(const std::string& placementName) const override;
    /// Not available, capped or another card up: no card, and rewardedVideoClosed (no reward)
    /// on the next Update.
    void ShowRewardedVideo(const std::string& placementName) override;

    void OnApplicationPause(bool paused) override;
    void Update(float dt) override;
    bool OnBackKey() override;
    bool IsShowingFullScreen() const override;
    void DumpState(nlohmann::json& out) const override;

    // ---- for tests and tools ----
    bool IsInitialized() const { return initialized_; }
    /// The canvas everything is drawn in; nullptr once the tree it hung in is gone.
    engine::Canvas* Overlay() const;
    /// Shows of the placement on the local day of engine::Clock::Now().
    int ShowsToday(const std::string& placementName) const;
    bool IsBannerLoaded() const { return bannerLoaded_; }
    /// Loaded and not hidden: the strip is on screen.
    bool IsBannerDisplayed() const;
    /// Seconds left on the card's countdown (interstitial) or video (rewarded); 0 without a card.
    float CardSecondsLeft() const;
    const AdSettings& Settings() const { return settings_; }

  private:
    friend class LocalAdOverlay;
    enum class CardKind { None, Interstitial, Rewarded };
    struct PlacementRecord {
        int showsToday = 0;
        long long lastShownUnix = 0;  // 0: never
    };
    struct FallingBlock {
        engine::Image* image = nullptr;
        int column = 0, row = 0;
        float start = 0;  // seconds into the loop
    };

    // ---- caps and their store ----
    bool IsCapped(const std::string& placementName) const;
    void CountShow(const std::string& placementName);
    void ReadStore();
    void WriteStore() const;
    /// The counts of today: a new local day starts every count at 0.
    void RollDay() const;

    // ---- cards ----
    void QueueEvent(std::function<void()> fire);
    void OpenInterstitialCard(const std::string& placementName);
    void OpenRewardedCard(const std::string& placementName);
    engine::Node* MakeCardRoot(engine::Color backdrop);
    engine::Button* MakeCloseButton(engine::Node& parent);
    void AdvanceCard(float dt);
    void AnimateVideo();
    void CloseCard();
    void StartRewardedLoad();
    void SetRewardedAvailable(bool available);

    // ---- banner ----
    void BuildBanner();
    void RefreshBanner();

    // ---- pictures, made once ----
    void MakeSprites();
    const engine::SpritePtr& TileSprite(int colorIndex);
    void OverlayGone();

    AdSettings settings_;
    AdNetworkEvents events_;
    LocalAdOverlay* overlay_ = nullptr;
    std::deque<std::function<void()>> pending_;
    bool initialized_ = false;
    bool paused_ = false;
    float clockSeconds_ = 0;  // game time this network has run (not paused)

    // loading: < 0 = not loading
    float interLoadLeft_ = -1;
    bool interReady_ = false;
    float rewardedLoadLeft_ = -1;
    bool rewardedAvailable_ = false;
    float bannerLoadLeft_ = -1;
    bool bannerLoaded_ = false;
    bool bannerHidden_ = false;

    // the card on screen
    CardKind card_ = CardKind::None;
    std::string cardPlacement_;
    float cardElapsed_ = 0;
    bool cardRewarded_ = false;
    engine::Node* cardRoot_ = nullptr;
    engine::Node* countdownPill_ = nullptr;
    engine::Text* countdownText_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    engine::Node* playNowButton_ = nullptr;
    engine::Image* progressFill_ = nullptr;
    engine::Text* secondsText_ = nullptr;
    engine::Text* captionText_ = nullptr;
    engine::Node* videoBoard_ = nullptr;
    std::vector<FallingBlock> fallingBlocks_;

    engine::Node* banner_ = nullptr;

    // caps: by placement name, for `day_` (local "YYYY-MM-DD")
    mutable std::string day_;
    mutable std::map<std::string, PlacementRecord> records_;

    struct Sprites {
        engine::SpritePtr white, rounded, pill, circle, cell, star;
        engine::SpritePtr adPanel, videoPanel, bannerStrip;
        std::vector<engine::SpritePtr> tiles;  // a bevelled block per colour
    } sprites_;
};

}  // namespace KQ::Platform
