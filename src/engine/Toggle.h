#pragma once
// An on/off switch: a click flips it. The graphic node (a checkmark or knob) is shown while on.
#include "engine/Button.h"

namespace engine {

class Toggle : public Button {
  public:
    explicit Toggle(std::string name = "Toggle", SpritePtr sprite = nullptr);

    bool IsOn() const { return isOn_; }
    /// Sets the state; onValueChanged is raised only when it changes and notify is set.
    void SetIsOn(bool on, bool notify = true);
    /// Shown while on, hidden while off.
    void SetGraphic(Node* g);
    Node* GetGraphic() const { return graphic_; }

    Event<bool> onValueChanged;

  protected:
    void OnClicked() override;

  private:
    bool isOn_ = false;
    Node* graphic_ = nullptr;
};

}  // namespace engine
