#pragma once
// A clickable image. A click is a pointer down on the button followed by the pointer going up
// over it, while it is interactable (its own flag and every group above it) and no scroll view
// took the drag.
#include "engine/Event.h"
#include "engine/Image.h"

namespace engine {

class Button : public Image {
  public:
    explicit Button(std::string name = "Button", SpritePtr sprite = nullptr);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    /// Own flag and all groups above.
    bool IsInteractable() const;

    Event<> onClick;
    /// Sends a click as the pointer would (for code paths such as keyboard shortcuts).
    void Click();

  protected:
    /// What a click does: raises onClick. Toggles flip first.
    virtual void OnClicked();

  private:
    bool interactable_ = true;
};

}  // namespace engine
