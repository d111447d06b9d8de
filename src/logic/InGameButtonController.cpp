/*
 * Passes one flag to each button in the list, skipping null entries.
 */
#include "logic/InGameButtonController.h"

namespace KQ::Logic {

void InGameButtonController::SetInteratableButton(bool interactable) {
    for (engine::Button* b : ingameButtons)
        if (b) b->SetInteractable(interactable);
}

}  // namespace KQ::Logic
