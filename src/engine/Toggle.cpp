/*
 * Flips an on/off state on a click, before Button's own click handling runs.
 */
#include "engine/Toggle.h"

namespace engine {

Toggle::Toggle(std::string name, SpritePtr sprite) : Button(std::move(name), std::move(sprite)) {}

void Toggle::OnClicked() {
    SetIsOn(!isOn_, true);
    Button::OnClicked();
}

void Toggle::SetIsOn(bool on, bool notify) {
    // Done before the early return, so a call with the same state still corrects the graphic's
    // visibility.
    if (graphic_) graphic_->SetActive(on);
    if (on == isOn_) return;
    isOn_ = on;
    if (notify) onValueChanged(on);
}

void Toggle::SetGraphic(Node* g) {
    graphic_ = g;
    if (graphic_) graphic_->SetActive(isOn_);
}

}  // namespace engine
