#pragma once
// A popup whose entrance is an authored animation state (played on its animation player).
#include <string>

#include "engine/AnimationPlayer.h"
#include "ui/base/PopupBase.h"

namespace KQ::Base {

class AnimatorPopup : public PopupBase {
  public:
    explicit AnimatorPopup(std::string name = "AnimatorPopup") : PopupBase(std::move(name)) {}

    /// Base, then takes the first animation player below the popup.
    void PreInit() override;
    /// Plays _animationIn, runs the base show, then waits one frame and the state's length.
    engine::Routine ShowPopup(bool isSkipShow) override;
    /// Disables the animation player, then runs the base hide.
    engine::Routine HidePopup(bool ignoreRelease) override;

    std::string _animationIn = "In";
    engine::AnimationPlayer* popupAnimator = nullptr;
};

}  // namespace KQ::Base
