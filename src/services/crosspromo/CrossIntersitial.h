#pragma once
// The full-screen picture promotion: a card with the promoted game's picture, its name, a
// breathing play button in the game's own colour and a close button, over a dimmed screen.
// A tap on the picture or the play button opens the game's store page; the card stays open.
#include <memory>

#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "services/crosspromo/CrossPromoViews.h"

namespace NewCrossPromotion {

class CrossInvisibleGraphic;

class CrossIntersitial : public engine::Node, public IInterView {
  public:
    /// The area the picture is fitted into, in layout units.
    static constexpr engine::Vec2 kPictureArea{860, 1080};

    explicit CrossIntersitial(std::string name = "CrossIntersitial");

    void BindResources(std::shared_ptr<const InterModel> curInterModel, bool showImmediately) override;
    void ShowIntersitial() override;
    void ReleaseResources() override;
    void OnPressedCloseButton();
    void OnPressedInter();

    const std::shared_ptr<const InterModel>& Model() const { return model_; }
    /// Switched on: the card is on screen.
    bool IsSwitchedOn() const { return ActiveSelf() && Group()->alpha > 0; }

    // the parts (tests, the back key)
    engine::Button* CloseButton() const { return closeImage_; }
    engine::Button* PlayButton() const { return playButton_; }
    engine::Image* ContentImage() const { return contentImage_; }
    engine::Text* AppNameText() const { return appNameText_; }

  private:
    void SwitchOff();

    std::shared_ptr<const InterModel> model_;
    engine::Button* closeImage_ = nullptr;
    engine::Image* contentImage_ = nullptr;
    engine::Button* playButton_ = nullptr;
    engine::Text* appNameText_ = nullptr;
    CrossInvisibleGraphic* contentTap_ = nullptr;
    engine::Subscription dump_;
};

}  // namespace NewCrossPromotion
