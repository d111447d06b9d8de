/*
 * Makes the toy popups by way of their own Register calls, hands back plain pointers to them, and
 * passes requests to open a popup, unqueued, to the manager's single instance.
 */
#include "ui/toy/ToyPopups.h"

#include "ui/popup/PopupManager.h"
#include "ui/toy/CollectionTutoPopup.h"
#include "ui/toy/GetNewToyPopup.h"
#include "ui/toy/ToyDetailPopup.h"

namespace KQ::UI {

ToyPopups ToyPopups::Register(PopupManager& mgr) {
    ToyPopups out;
    out.detail = ToyDetailPopup::Register(mgr);
    out.newToy = GetNewToyPopup::Register(mgr);
    out.collectionTuto = CollectionTutoPopup::Register(mgr);
    return out;
}

bool ToyPopups::ShowPopup(PopupType popupType, float delay) {
    return PopupManager::Instance()->ShowPopup(popupType, false, delay);
}

}  // namespace KQ::UI
