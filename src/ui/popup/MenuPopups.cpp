/*
 * Builds the settings and pause menus, hands each to the popup layer, and keeps the raw pointers
 * that Adopt returns as their concrete types.
 */
#include "ui/popup/MenuPopups.h"

namespace KQ::UI {

MenuPopups::Menus MenuPopups::Register(PopupManager& popups) {
    Menus menus;
    menus.setting = static_cast<SettingPopup*>(popups.GetPopupLayer().Adopt(SettingPopup::Create()));
    popups.RegisterPopup(PopupType::SettingPopup, menus.setting);
    menus.pause = static_cast<PausePopup*>(popups.GetPopupLayer().Adopt(PausePopup::Create()));
    popups.RegisterPopup(PopupType::PausePopup, menus.pause);
    return menus;
}

}  // namespace KQ::UI
