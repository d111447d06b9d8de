#pragma once
// The popups of the toy collection that show one toy (the detail popup, the first-toy gift) and
// the collection lesson, made and registered with the popup manager in one call at start-up.
//
//   auto toys = KQ::UI::ToyPopups::Register(*KQ::UI::PopupManager::Instance());
//   toys.detail->isInGameScene = [] { /* is the play scene current? */ };
//   toys.detail->rebuildShelf = toys.newToy->rebuildShelf = [] { /* rebuild the title shelf */ };
#include "ui/popup/PopupType.h"

namespace KQ::UI {

class PopupManager;
class ToyDetailPopup;
class GetNewToyPopup;
class CollectionTutoPopup;

class ToyPopups {
  public:
    ToyDetailPopup* detail = nullptr;
    GetNewToyPopup* newToy = nullptr;
    CollectionTutoPopup* collectionTuto = nullptr;

    /// Makes the three popups under the manager's popup layer, each under its PopupType.
    static ToyPopups Register(PopupManager& mgr);

    /// Asks the popup manager to open `popupType` (not queued) after `delay` seconds; true when
    /// the request was taken, false when the manager dropped it (an opening runs already, the
    /// popup is open, or it has no popup object). What travels with a request is kept only when
    /// it was taken.
    static bool ShowPopup(PopupType popupType, float delay = 0);
};

}  // namespace KQ::UI
