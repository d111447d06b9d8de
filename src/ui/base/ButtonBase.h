#pragma once
// A button with press feedback: the graphic shrinks while pressed and a click sound plays on
// release, unless the pointer slid off the button before it was released.
//
// The button widget is made as a child that fills this node; its sprite, size and click action
// are set by the view that owns the button (button->onClick).
#include <string>

#include "engine/Button.h"
#include "ui/base/KQObject.h"

namespace engine {
struct PointerEventData;
}

namespace KQ::Base {

class ButtonBase : public KQObject {
  public:
    explicit ButtonBase(std::string name = "ButtonBase", engine::SpritePtr sprite = nullptr);

    void OnPointerDown(engine::PointerEventData& eventData);
    void OnPointerUp(engine::PointerEventData& eventData);
    void OnPointerExit(engine::PointerEventData& eventData);
    void OnPointerEnter(engine::PointerEventData& eventData);

    /// Finishes any tween on graphicTrs, then sets its scale to 0.8 (down) or 1 (up).
    void PlayButtonAni(bool isDown);
    void SetButtonAnimation(bool enable) { isButtonAnimation = enable; }

    /// The part that is scaled on press (the button widget unless changed).
    engine::Node* graphicTrs = nullptr;
    bool isButtonAnimation = true;
    bool isPlayButtonSound = true;
    bool isPressed = false;
    bool isPlayButtonClickSound = false;
    engine::Button* button = nullptr;
};

}  // namespace KQ::Base
