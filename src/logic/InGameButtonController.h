#pragma once
// The play screen's buttons as one group: the controller makes them all non-interactable during
// game over and the tutorial, and interactable again afterwards.
#include <vector>

#include "engine/Button.h"

namespace KQ::Logic {

class InGameButtonController {
  public:
    /// Layout: the buttons of the play screen.
    std::vector<engine::Button*> ingameButtons;

    void SetInteratableButton(bool interactable);
};

}  // namespace KQ::Logic
