/*
 * Shows an arrow on a dim disc that turns clockwise without end. Create builds the images,
 * PlayRotationIcon starts the turn, and Init or Release ends it; spin_ holds the one running
 * tween.
 */
#include "ui/tutorial/RotationIcon.h"

#include "engine/SpriteCanvas.h"

namespace KQ::Tutorial {

RotationIcon::RotationIcon(std::string name) : KQObject(std::move(name)) {}

std::unique_ptr<RotationIcon> RotationIcon::Create() {
    auto icon = std::make_unique<RotationIcon>();
    icon->SetSizeDelta({150, 150});
    auto* back = icon->AddChild<engine::Image>(
        "IconBack", engine::SpriteCanvas::Circle(128, engine::Color::Hex(0x3B3552)));
    back->SetSizeDelta({150, 150});
    back->SetAlpha(0.55f);
    back->SetRaycastTarget(false);
    icon->iconImage = icon->AddChild<engine::Image>(
        "RotateArrow", engine::SpriteCanvas::Icon("refresh", 128, engine::Color::White()));
    icon->iconImage->SetSizeDelta({120, 120});
    icon->iconImage->SetRaycastTarget(false);
    return icon;
}

void RotationIcon::Init() {
    KQObject::Init();
    spin_.Kill();
    SetActive(false);
}

void RotationIcon::PlayRotationIcon(engine::Vec2 spawnPos) {
    // The endless tween never finishes by itself, so the old one is killed before spin_ is
    // overwritten.
    spin_.Kill();
    SetActive(true);
    SetLocalPosition({spawnPos.x, spawnPos.y, 0});
    iconImage->SetLocalRotationZ(0);
    // One turn of 360 degrees in 3 s is 120 degrees a second. Linear easing keeps that speed
    // across the restart, and since −360 and 0 look the same, the jump back is not seen.
    spin_ = engine::Tweens::RotateZ(iconImage, -360, 3.f, engine::RotateMode::FastBeyond360)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1, engine::LoopType::Restart);
}

void RotationIcon::Release() {
    KQObject::Release();
    spin_.Kill();
    spin_ = {};
    // The arrow is missing when the icon was made by its constructor and not by Create.
    if (iconImage) iconImage->SetLocalRotationZ(0);
    SetActive(false);
}

}  // namespace KQ::Tutorial
