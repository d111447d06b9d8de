#pragma once
// Puts the two menus (settings, pause) in the popup manager's table; called once at start-up,
// after the popup layer is made.
#include "ui/popup/PausePopup.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/SettingPopup.h"

namespace KQ::UI {

class MenuPopups {
  public:
    struct Menus {
        SettingPopup* setting = nullptr;
        PausePopup* pause = nullptr;
    };
    /// Makes both menus under the popup layer and registers them as SettingPopup and
    /// PausePopup. The caller wires the pause menu's goToTitle.
    static Menus Register(PopupManager& popups);
};

}  // namespace KQ::UI
