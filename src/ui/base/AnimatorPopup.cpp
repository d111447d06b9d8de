/*
 * Plays an authored entrance on top of the base show, with the animation player switched off once
 * it has ended and again before hiding.
 */
#include "ui/base/AnimatorPopup.h"

namespace KQ::Base {

void AnimatorPopup::PreInit() {
    PopupBase::PreInit();
    popupAnimator = FindInChildren<engine::AnimationPlayer>();
}

engine::Routine AnimatorPopup::ShowPopup(bool isSkipShow) {
    popupAnimator->SetEnabled(true);
    popupAnimator->Play(_animationIn);
    co_await PopupBase::ShowPopup(isSkipShow);
    // The base show has already set isShown_, so the popup counts as shown while these waits still
    // run.
    co_await engine::NextFrame{};
    co_await engine::Seconds{popupAnimator->CurrentStateLength()};
    popupAnimator->SetEnabled(false);
}

engine::Routine AnimatorPopup::HidePopup(bool ignoreRelease) {
    popupAnimator->SetEnabled(false);
    co_await PopupBase::HidePopup(ignoreRelease);
}

}  // namespace KQ::Base
