/*
 * Shows and hides a full-screen black image at 70% opacity, and turns a tap on it into a request
 * to the popup manager to pop its stack. The tap handler is bound once, in the constructor, and
 * looks the manager up anew on each tap.
 */
#include "ui/popup/Dimming.h"

#include "engine/Input.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

Dimming::Dimming(std::string name) : CanvasRootObject(std::move(name)) {
    StretchToParent();
    dimmingImg = AddChild<engine::Image>("DimmingImg");
    dimmingImg->StretchToParent();
    dimmingImg->SetColor({0, 0, 0, 0.7f});
    dimmingImg->SetRaycastTarget(true);
    dimmingImg->Pointer().click += [this](engine::PointerEventData&) { OnPressedDimming(); };
}

void Dimming::OnPressedDimming() {
    auto* mgr = PopupManager::Instance();
    // Calling back() on an empty stack would be undefined, so a tap with nothing open ends here.
    if (!mgr || mgr->PopupStack().empty()) return;
    // a popup that takes over the back key closes only through its own buttons
    const KQ::Base::PopupBase* top = mgr->GetPopup(mgr->PopupStack().back());
    // A null top does not block the tap; the stack is still popped.
    if (top && top->TakesOverBackKey()) return;
    mgr->PopHidePopup();
}

void Dimming::PreInit() {
    CanvasRootObject::PreInit();
    SetActiveCanvasGroup(false, 0);
}

void Dimming::Init() {
    CanvasRootObject::Init();
    SetAsLastSibling();
    SetActiveCanvasGroup(false, 0);
}

void Dimming::ShowDimming() {
    SetActiveCanvasGroup(true, 0);
}

void Dimming::HideDimming() {
    SetAsFirstSibling();
    SetActiveCanvasGroup(false, 0);
}

void Dimming::SetActiveDimming(bool enable) {
    group->alpha = enable ? 1.f : 0.f;
    group->interactable = enable;
    group->blocksPointer = enable;
}

}  // namespace KQ::UI
