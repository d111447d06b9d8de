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
    auto* mgr = PopupManager::Instance();
    // A taken request starts its opening at once, and the opening's first step marks the
    // manager in transition; a request made while one runs is always dropped.
    const bool wasInTransition = mgr->IsTransition();
    mgr->ShowPopup(popupType, false, delay);
    return !wasInTransition && mgr->IsTransition();
}

}  // namespace KQ::UI
