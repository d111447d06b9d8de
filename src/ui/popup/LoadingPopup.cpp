/*
 * Builds the panel, ring and caption once in the constructor; after that ShowPopup raises isShown_
 * without playing an animation, and OnUpdate turns the ring for as long as that flag is set.
 */
#include "ui/popup/LoadingPopup.h"

#include "engine/SpriteCanvas.h"
#include "lib/Localize.h"

namespace KQ::UI {

LoadingPopup::LoadingPopup(std::string name) : PopupBase(std::move(name)) {
    StretchToParent();
    panel = AddChild<engine::Image>("Panel",
                                    engine::SpriteCanvas::RoundedRect(96, 96, 32, engine::Color::White()));
    panel->SetType(engine::Image::Type::Sliced);
    panel->SetColor(engine::Color::Hex(0x1E2440, 0.85f));
    panel->SetSizeDelta({360, 360});
    spinner = panel->AddChild<engine::Image>(
        "Spinner", engine::SpriteCanvas::RingSprite(160, 18, engine::Color::White()));
    spinner->SetSizeDelta({160, 160});
    spinner->SetAnchoredPosition({0, 30});
    spinner->SetRaycastTarget(false);
    // a dot on the ring makes the turn visible
    auto* dot = spinner->AddChild<engine::Image>(
        "Dot", engine::SpriteCanvas::Circle(36, engine::Color::Hex(0xFFC94A)));
    dot->SetSizeDelta({36, 36});
    // The middle of the ring's band: radius 80 less half of its 18 thickness is 71. As a child of
    // the spinner, the dot is carried round with it.
    dot->SetAnchoredPosition({0, 71});
    dot->SetRaycastTarget(false);
    loadingText = panel->AddChild<engine::Text>("LoadingText", "", 44);
    loadingText->SetBestFit(30);
    KQ::Util::Localize::On(*loadingText, "loading");
    loadingText->SetSizeDelta({340, 60});
    loadingText->SetAnchoredPosition({0, -110});
    loadingText->SetRaycastTarget(false);
    SetUpdateEnabled(true);
}

engine::Routine LoadingPopup::ShowPopup(bool /*isSkipInit*/) {
    isShowing_ = true;
    SetAsLastSibling();
    SetActiveCanvasGroup(true, 0);
    Init();
    SetLocalScale(engine::Vec3::One());
    isShown_ = true;
    isShowing_ = false;
    co_return;
}

void LoadingPopup::OnUpdate(float dt) {
    // Scaling by dt keeps the speed the same at any frame rate: a full turn takes 360 / 270, about
    // 1.33 seconds, and a dt of 0.1 moves it 27 degrees.
    if (isShown_) spinner->SetLocalRotationZ(spinner->LocalRotationZ() - 270.f * dt);
}

}  // namespace KQ::UI
