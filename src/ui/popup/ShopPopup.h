#pragma once
// The coin popup: a titled dialog with the video coin button. Opened as ShopPopup (the coin
// counter, the title) it reads "Coins"; as ShopLackPopup (too few coins for the change item or a
// revive) it reads "Not Enough Coins". Coins earned through its button count up on the coin
// counter while it stays open.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/ILoadContentPopup.h"
#include "ui/base/ITitleEditablePopup.h"
#include "ui/base/PopupBase.h"
#include "ui/popup/CoinAdButton.h"

namespace KQ::UI {

class PopupManager;

class ShopPopup : public KQ::Base::PopupBase,
                  public KQ::Base::ITitleEditablePopup,
                  public KQ::Base::ILoadContentPopup {
  public:
    explicit ShopPopup(std::string name = "ShopPopup");
    static std::unique_ptr<ShopPopup> Create();
    /// Makes the popup under the manager's layer and registers it as ShopPopup (the manager
    /// serves ShopLackPopup with the same object).
    static ShopPopup* Register(PopupManager& mgr);

    /// Base; the video button.
    void PreInit() override;
    /// Base; the video button reads the availability and the cap as they are now (a cap
    /// reached while the popup was closed sends no notice).
    void Init() override;
    /// ShopLackPopup: "lackCoinTitle"; ShopPopup: "storeTitle"; other types leave it.
    void SetTitle(PopupType popupType) override;
    /// Ends at once.
    engine::Routine WaitforContent() override;
    void DumpInfo(nlohmann::json& out) const override;

    engine::Image* panel = nullptr;
    /// The title, set by localization term.
    engine::Text* shopTitleLocal = nullptr;
    std::string titleTerm;
    CoinAdButton coinAdButton;
    KQ::Base::ButtonBase* closeButton = nullptr;
};

}  // namespace KQ::UI
