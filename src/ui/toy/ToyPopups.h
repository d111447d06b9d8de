#pragma once
// The popups of the toy collection that show one toy (the detail popup, the first-toy gift) and
// the collection lesson, made and registered with the popup manager in one call at start-up.
//
//   auto toys = KQ::UI::ToyPopups::Register(*KQ::UI::PopupManager::Instance());
//   toys.detail->isInGameScene = [] { /* is the play scene current? */ };
//   toys.detail->rebuildShelf = toys.newToy->rebuildShelf = [] { /* rebuild the title shelf */ };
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
};

}  // namespace KQ::UI
