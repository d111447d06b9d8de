#pragma once
// The toy list: every toy of the game with its state and what the player can do with it (fill a
// toy in progress, open a new toy, see what is locked or still to come), over the counters bar.
// Opened from the title's toy button, the pause menu, the result, the detail popup, and from a
// free shelf cell to choose the toy for that very cell (GlobalValue::spawnCellIdx).
//
// Wiring (start-up, before InitPopupManager):
//   auto* toys = KQ::UI::ToyListPopup::Register(*KQ::UI::PopupManager::Instance());
//   toys->rebuildShelf = [title] { /* build the title shelf again */ };
//   toys->isInGameScene = [scenes] { return /* the play scene is current */; };
// Both hooks may stay empty: then nothing is rebuilt and the counters bar is left as it is.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"
#include "ui/toy/ToyPopupListView.h"

namespace KQ::UI {

class CoinArea;
class InfoToast;
class PopupManager;

class ToyListPopup : public KQ::Base::PopupBase {
  public:
    explicit ToyListPopup(std::string name = "ToyListPopup");

    /// The popup with its panel, title, close button, list and message toast.
    static std::unique_ptr<ToyListPopup> Create();
    /// Makes the popup under the manager's layer and registers it as PopupType::ToyListPopup.
    static ToyListPopup* Register(PopupManager& mgr);

    /// Base; the list and the toast. Makes no portraits.
    void PreInit() override;
    /// Base; the counters bar shown with the stored coins; the portrait pool on the first
    /// opening; the rows built and scrolled to the last complete toy.
    void Init() override;
    /// Base; every portrait back to the pool; the shelf rebuilt when the collection changed;
    /// the counters bar hidden again in play; no free cell chosen any more.
    void Release() override;
    /// Title, rows and scroll of the list for the state dump.
    void DumpInfo(nlohmann::json& out) const override;

    /// The rows in sight, top first (item index, toy id, state).
    std::vector<ToyPopupListView::VisibleRow> VisibleRows() const { return toyPopupListView->VisibleRows(); }

    /// Builds the title shelf again (a collection change is shown there when the list closes).
    std::function<void()> rebuildShelf;
    /// True while the play scene is the current scene.
    std::function<bool()> isInGameScene;

    engine::Image* panel = nullptr;
    engine::Text* titleText = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;
    ToyPopupListView* toyPopupListView = nullptr;
    InfoToast* infoToast = nullptr;

  private:
    CoinArea* _curCoinArea = nullptr;
    engine::Subscription dumpSubscription_;
    engine::Subscription languageChanged_;
    engine::Image* titleIcon_ = nullptr;
    /// Puts the title's icon just before the title's text, the two centred together.
    void PlaceTitleIcon();
};

}  // namespace KQ::UI
