/*
 * Routes pointer clicks and scripted clicks to OnClicked, checking IsInteractable at the moment of
 * the click, so an override of OnClicked serves both.
 */
#include "engine/Button.h"

#include "engine/Input.h"

namespace engine {

Button::Button(std::string name, SpritePtr sprite) : Image(std::move(name), std::move(sprite)) {
    Pointer().click += [this](PointerEventData&) {
        if (IsInteractable()) OnClicked();
    };
}

bool Button::IsInteractable() const {
    return interactable_ && GroupInteractable();
}

void Button::Click() {
    if (IsInteractable()) OnClicked();
}

void Button::OnClicked() {
    onClick();
}

}  // namespace engine
