/*
 * Runs a popup's time on screen: PreInit leaves it active but hidden, ShowPopup makes the group
 * visible and plays the entrance, and HidePopup plays the exit before it hides the group. isShown_
 * and isShowing_ mark the stages, and both close handlers go through the popup manager.
 */
#include "ui/base/PopupBase.h"

#include <stdexcept>

#include "engine/Tween.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Base {

void PopupBase::PreInit() {
    CanvasRootObject::PreInit();
    isShown_ = false;
    isShowing_ = false;
    SetActive(true);
    SetActiveCanvasGroup(false, 0);
}

engine::Routine PopupBase::ShowPopup(bool /*isSkipInit*/) {
    isShowing_ = true;
    SetAsLastSibling();
    SetActiveCanvasGroup(true, 0);
    switch (popupShowType) {
        case PopupShowType::None:
            break;
        case PopupShowType::Common: {
            SetLocalScale(engine::Vec3::One());
            co_await engine::Tweens::PunchScale(this, {0.1f, 0.1f, 0.1f}, 0.3f, 8, 0.5f);
            break;
        }
        case PopupShowType::ScaleUp: {
            SetLocalScale({0, 0, 0});
            co_await engine::Tweens::Scale(this, 1.f, 0.3f).SetEase(engine::Ease::OutBack);
            break;
        }
        default:
            throw std::out_of_range("popupShowType");
    }
    // ScaleDown leaves the scale at 0, so a popup reopened with show type None needs this reset to
    // be visible.
    SetLocalScale(engine::Vec3::One());
    isShown_ = true;
    isShowing_ = false;
}

engine::Routine PopupBase::HidePopup(bool ignoreRelease) {
    isShown_ = false;
    // Release runs before the exit animation, so the popup is already out of use while it still
    // shrinks on screen.
    if (!ignoreRelease) Release();
    switch (popupHideType) {
        case PopupHideType::None:
        case PopupHideType::Common:
            break;
        case PopupHideType::ScaleDown:
            co_await engine::Tweens::Scale(this, 0.f, 0.2f).SetEase(engine::Ease::Linear);
            break;
        default:
            throw std::out_of_range("popupHideType");
    }
    SetActiveCanvasGroup(false, 0);
}

void PopupBase::OnPressedBackKey() {
    KQ::UI::PopupManager::Instance()->PopHidePopup();
}

void PopupBase::OnPressedCloseButton() {
    KQ::UI::PopupManager::Instance()->PopHidePopup();
}

}  // namespace KQ::Base
