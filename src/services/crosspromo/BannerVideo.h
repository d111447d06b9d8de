#pragma once
// The small video banner of the game-over popup: the promoted game's video playing in a card
// with the game's name and a play mark; a tap anywhere on it opens the game's store page.
// It plays looping while shown, and waits for its player in steps of a second (a
// player that reports the file unplayable, or has nothing after kMaxPrepareSeconds, ends the
// wait with the banner hidden).
#include <memory>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "services/crosspromo/CrossPromoViews.h"
#include "services/crosspromo/CrossVideoSurface.h"

namespace NewCrossPromotion {

class CrossInvisibleGraphic;

class BannerVideo : public engine::Node, public IBannerVideoView {
  public:
    static constexpr float kPollSeconds = 1.f;
    static constexpr float kMaxPrepareSeconds = 30.f;
    /// The banner's size in layout units (it fits the game-over popup's width).
    static constexpr engine::Vec2 kSize{900, 270};

    explicit BannerVideo(std::string name = "BannerVideo", VideoPlayerFactory makePlayer = {});

    void ShowBefore();
    void BindResources(std::shared_ptr<const BannerVideoModel> bannerVideoModel, bool videoShowNow) override;
    engine::Routine PlayVideo(bool isShowNow) override;
    void HideAndPauseVideo() override;
    void HideBanner() override;
    void ReleaseResources() override;
    void OnPressedBannerVideo();
    bool IsShown() const { return Group()->alpha > 0; }

    const std::shared_ptr<const BannerVideoModel>& Model() const { return model_; }
    engine::VideoPlayer& Player() const { return *player_; }
    CrossVideoSurface* Surface() const { return surface_; }
    CrossInvisibleGraphic* TapArea() const { return tap_; }
    engine::Text* AppNameText() const { return appNameText_; }

    void OnUpdate(float dt) override;

  private:
    void Show();
    void Hide();

    std::unique_ptr<engine::VideoPlayer> player_;
    std::shared_ptr<const BannerVideoModel> model_;
    CrossVideoSurface* surface_ = nullptr;
    engine::Text* appNameText_ = nullptr;
    CrossInvisibleGraphic* tap_ = nullptr;
    int ticket_ = 0;  // as in CrossVideo: a wait from before a hide gives up
    engine::Subscription dump_;
};

}  // namespace NewCrossPromotion
