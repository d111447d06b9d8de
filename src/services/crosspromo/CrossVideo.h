#pragma once
// The full-screen video promotion: the promoted game's video playing over a dark screen, its
// name and a breathing play button below it, a close button in the corner. A tap on the video
// or the play button opens the game's store page.
//
// The player prepares the file when a record is bound; PlayVideo shows the view once the first
// frame is ready. The wait is bounded: a player that reports the file unplayable, or that has
// nothing after kMaxPrepareSeconds, ends it with the view still hidden.
#include <memory>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "services/crosspromo/CrossPromoViews.h"
#include "services/crosspromo/CrossVideoSurface.h"

namespace NewCrossPromotion {

class CrossInvisibleGraphic;

class CrossVideo : public engine::Node, public IVideoView {
  public:
    static constexpr float kPollSeconds = 0.1f;
    static constexpr float kMaxPrepareSeconds = 10.f;
    static constexpr engine::Vec2 kVideoArea{1080, 1440};

    explicit CrossVideo(std::string name = "CrossVideo", VideoPlayerFactory makePlayer = {});

    void BindResources(std::shared_ptr<const VideoModel> videoModel, bool videoShowNow) override;
    engine::Routine PlayVideo(bool isShowNow) override;
    void ReleaseResources() override;
    void OnPressedCrossVideo();
    void OnPressedCloseButton();
    /// On screen: the group's opacity is above 0.
    bool IsActive() const;

    const std::shared_ptr<const VideoModel>& Model() const { return model_; }
    engine::VideoPlayer& Player() const { return *player_; }
    CrossVideoSurface* Surface() const { return surface_; }
    engine::Button* CloseButton() const { return closeImage_; }
    engine::Button* PlayButton() const { return playButton_; }
    engine::Text* AppNameText() const { return appNameText_; }

    void OnUpdate(float dt) override;

  private:
    void Show();
    void Hide();

    std::unique_ptr<engine::VideoPlayer> player_;
    std::shared_ptr<const VideoModel> model_;
    CrossVideoSurface* surface_ = nullptr;
    CrossInvisibleGraphic* videoTap_ = nullptr;
    engine::Button* closeImage_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Text* appNameText_ = nullptr;
    /// Counts up whenever the view is closed, hidden, bound again or released: a PlayVideo
    /// still waiting for the player from before gives up instead of showing later.
    int ticket_ = 0;
    engine::Subscription dump_;
};

}  // namespace NewCrossPromotion
