/*
 * Slides a line of text in a rounded box into place while it fades in. Create builds the box and
 * its text, Init hides them, ShowTextToast restarts the entrance from the beginning, and Release
 * stops it and hides the toast. The toast has no timer of its own, so it stays up until Init or
 * Release is called.
 */
#include "ui/tutorial/TextToast.h"

#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"

namespace KQ::Tutorial {

TextToast::TextToast(std::string name) : CanvasRootObject(std::move(name)) {}

std::unique_ptr<TextToast> TextToast::Create() {
    auto toast = std::make_unique<TextToast>();
    toast->rectTrs = toast->AddChild<engine::Image>(
        "ToastBack", engine::SpriteCanvas::RoundedRect(120, 120, 40, engine::Color::White()));
    toast->rectTrs->SetType(engine::Image::Type::Sliced);
    toast->rectTrs->SetColor(engine::Color::Hex(0x3B3552, 0.9f));
    toast->rectTrs->SetRaycastTarget(false);
    toast->contentText = toast->rectTrs->AddChild<engine::Text>("ContentText", "", 46);
    toast->contentText->SetColor(engine::Color::White());
    toast->contentText->SetBestFit(28);
    toast->contentText->SetRaycastTarget(false);
    toast->group->blocksPointer = false;
    return toast;
}

void TextToast::Init() {
    CanvasRootObject::Init();
    SetActiveCanvasGroup(false, 0);
    group->blocksPointer = false;
}

void TextToast::Release() {
    CanvasRootObject::Release();
    engine::Tweens::KillAll(this);
    SetActiveCanvasGroup(false, 0);
    group->blocksPointer = false;
}

void TextToast::ShowTextToast(const std::string& content, engine::Vec2 spawnPos, TextSize textSize) {
    // Without this, the slide of an earlier toast would go on pulling the node towards its old
    // height.
    engine::Tweens::KillAll(this);
    SetActiveCanvasGroup(false, 0);
    const engine::Vec2 size = textSize == TextSize::Small ? engine::Vec2{600, 187} : engine::Vec2{810, 225};
    rectTrs->SetSizeDelta(size);
    // The text is narrower than the box by 60 and lower by 40: a small box of 600 × 187 leaves it
    // 540 × 147.
    contentText->SetSizeDelta({size.x - 60, size.y - 40});
    contentText->SetText(content);
    // For a spawnPos.y of 200 the slide starts at 250 and reaches 200 after 0.5 s, just as the
    // fade ends.
    SetLocalPosition({spawnPos.x, spawnPos.y + 50, 0});
    engine::Tweens::LocalMoveY(this, spawnPos.y, 0.5f);
    SetActiveCanvasGroup(true, 0.5f);
    group->blocksPointer = false;
}

}  // namespace KQ::Tutorial
