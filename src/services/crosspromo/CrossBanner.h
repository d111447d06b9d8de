#pragma once
// The sliding banner: the promoted game's banner picture with its icon on it. It slides in from
// the left, then the icon hops every few seconds while the banner is on; a tap on the banner
// opens the game's store page.
#include <memory>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "services/crosspromo/CrossPromoModels.h"

namespace NewCrossPromotion {

class CrossBanner : public engine::Node {
  public:
    static constexpr float kSlideFromX = -960;
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr engine::Vec2 kIconPosition{92, 0};
    static constexpr float kHopY = 110, kHopUpSeconds = 0.3f, kHopDownSeconds = 0.7f, kHopPause = 5;

    explicit CrossBanner(std::string name = "CrossBanner");

    void BindResources(std::shared_ptr<const BannerModel> model);
    /// Switches the banner on and puts it where it stood at the first call (the icon at its place).
    void SetPrePosition();
    /// Slides the banner in from the left, then starts the icon's hops.
    engine::Routine ShowBanner();
    void OnPressedCrossBanner();

    const std::shared_ptr<const BannerModel>& Model() const { return model_; }
    engine::Button* Background() const { return bannerBgImage_; }
    engine::Image* AppIcon() const { return appIconImage_; }
    bool IconAnimating() const { return iconCo_.IsRunning(); }

    void OnDisable() override;

  private:
    engine::Routine IconAnimation();

    std::shared_ptr<const BannerModel> model_;
    engine::Node* panel_ = nullptr;  // the banner's own rectangle
    engine::Button* bannerBgImage_ = nullptr;
    engine::Image* appIconImage_ = nullptr;
    engine::CoHandle iconCo_;
    bool hasFirstPosition_ = false;
    engine::Vec2 firstAnchoredPosition_{};
    engine::Subscription dump_;
};

}  // namespace NewCrossPromotion
