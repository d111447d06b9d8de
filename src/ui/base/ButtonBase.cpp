/*
 * Turns pointer events on the child button widget into press feedback. The constructor wires the
 * four events to the handlers, which share two flags: isPressed lasts from press to release, and
 * isPlayButtonClickSound follows whether the pointer is over the button in that time.
 */
#include "ui/base/ButtonBase.h"

#include "engine/Input.h"
#include "engine/Tween.h"
#include "services/sound/SoundManager.h"

namespace KQ::Base {

ButtonBase::ButtonBase(std::string name, engine::SpritePtr sprite) : KQObject(std::move(name)) {
    button = AddChild<engine::Button>("Button", std::move(sprite));
    button->StretchToParent();
    graphicTrs = button;
    auto& p = button->Pointer();
    p.down += [this](engine::PointerEventData& e) { OnPointerDown(e); };
    p.up += [this](engine::PointerEventData& e) { OnPointerUp(e); };
    p.exit += [this](engine::PointerEventData& e) { OnPointerExit(e); };
    p.enter += [this](engine::PointerEventData& e) { OnPointerEnter(e); };
}

void ButtonBase::OnPointerDown(engine::PointerEventData&) {
    if (!button->IsInteractable()) return;
    isPressed = true;
    isPlayButtonClickSound = true;
    if (isButtonAnimation) PlayButtonAni(true);
}

void ButtonBase::OnPointerUp(engine::PointerEventData&) {
    if (!button->IsInteractable()) return;
    isPressed = false;
    if (isButtonAnimation) PlayButtonAni(false);
    if (isPlayButtonClickSound && isPlayButtonSound)
        KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ButtonClick);
}

void ButtonBase::OnPointerExit(engine::PointerEventData&) {
    // Press, slide off and release leaves the sound flag false, so the graphic grows back
    // silently; sliding on again before the release restores it.
    if (isPressed) isPlayButtonClickSound = false;
}

void ButtonBase::OnPointerEnter(engine::PointerEventData&) {
    if (isPressed) isPlayButtonClickSound = true;
}

void ButtonBase::PlayButtonAni(bool isDown) {
    // A tween still running on the graphic could overwrite the scale set below, so it is finished
    // first.
    engine::Tweens::CompleteAll(graphicTrs);
    const float s = isDown ? 0.8f : 1.f;
    graphicTrs->SetLocalScale({s, s, s});
}

}  // namespace KQ::Base
