#pragma once
// The coin event: "watch a video for coins × N". Its button closes the popup and asks for a video
// at the doubled-coin placement; the ad side pays adReward × eventAdRewardMultiple coins.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {

class PopupManager;

class CoinEventAdPopup : public KQ::Base::PopupBase {
  public:
    explicit CoinEventAdPopup(std::string name = "CoinEventAdPopup");
    static std::unique_ptr<CoinEventAdPopup> Create();
    static CoinEventAdPopup* Register(PopupManager& mgr);

    /// Base; the texts from the common settings.
    void PreInit() override;
    /// Closes the popup, then asks for the doubled-coin video.
    void OnPressedAdButton();
    void DumpInfo(nlohmann::json& out) const override;

    engine::Image* panel = nullptr;
    engine::Text* titleText = nullptr;
    /// "x" and the multiplier (the multiplier drawn larger).
    engine::Text* rewardMultiple = nullptr;
    engine::Text* rewardMultipleValue = nullptr;
    /// "Coin <adReward>".
    engine::Text* rewardCost = nullptr;
    /// The "coinAdDesc" text with XX replaced by the coins the video pays.
    engine::Text* descText = nullptr;
    KQ::Base::ButtonBase* adButton = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;
};

}  // namespace KQ::UI
