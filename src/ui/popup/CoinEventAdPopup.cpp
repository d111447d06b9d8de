/*
 * Offers a video for multiplied coins. The constructor builds the layout with the amounts left
 * empty, and PreInit fills them from the common settings. Pressing the video button closes the
 * popup and then asks the ad manager for a video at the doubled-coin placement; no coins are added
 * here.
 */
#include "ui/popup/CoinEventAdPopup.h"

#include <nlohmann/json.hpp>

#include "engine/SpriteCanvas.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "services/ads/AdManager.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

CoinEventAdPopup::CoinEventAdPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    panel = PopupLook::AddPanel(*this, {880, 900});
    titleText = PopupLook::AddTitle(*panel, "", 76, {700, 110}, 340);
    titleText->SetBestFit(48);
    // The title is created empty and gets its words from the localization term.
    KQ::Util::Localize::On(*titleText, "coinEventTitle");

    auto* coin = panel->AddChild<engine::Image>(
        "Coin", engine::SpriteCanvas::Icon("coin", 192, engine::Color::Hex(0xFFC83D)));
    coin->SetSizeDelta({200, 200});
    coin->SetAnchoredPosition({-120, 140});
    coin->SetRaycastTarget(false);
    // The "x" never changes, so it is a text of its own; only the larger number beside it is
    // written in PreInit.
    rewardMultiple = panel->AddChild<engine::Text>("RewardMultiple", "x", 80);
    rewardMultiple->SetBold(true);
    rewardMultiple->SetColor(PopupLook::kInkColor);
    rewardMultiple->SetSizeDelta({80, 120});
    rewardMultiple->SetAnchoredPosition({30, 130});
    rewardMultiple->SetRaycastTarget(false);
    rewardMultipleValue = panel->AddChild<engine::Text>("RewardMultipleValue", "", 140);
    rewardMultipleValue->SetBold(true);
    rewardMultipleValue->SetColor(ClosingPopups::kAccentColor);
    rewardMultipleValue->SetSizeDelta({200, 170});
    rewardMultipleValue->SetAnchoredPosition({140, 145});
    rewardMultipleValue->SetRaycastTarget(false);
    rewardCost = panel->AddChild<engine::Text>("RewardCost", "", 52);
    rewardCost->SetBold(true);
    rewardCost->SetColor(PopupLook::kInkColor);
    rewardCost->SetSizeDelta({600, 80});
    rewardCost->SetAnchoredPosition({0, -10});
    rewardCost->SetRaycastTarget(false);
    descText = panel->AddChild<engine::Text>("DescText", "", 44);
    descText->SetColor(engine::Color::Hex(0x3B3552, 0.75f));
    descText->SetSizeDelta({760, 70});
    descText->SetAnchoredPosition({0, -110});
    descText->SetRaycastTarget(false);
    descText->SetBestFit(30);

    // The "-" is a placeholder that must not be empty: MakeButton creates no label for an empty
    // string, and LabelOf on the next line needs one. The localized text then replaces it.
    adButton = ClosingPopups::MakeButton(*panel, "CoinEventAdButton", ClosingPopups::kGreenColor, "video",
                                         "-", {620, 160}, {0, -270});
    ClosingPopups::LabelOf(*adButton).SetBestFit(36);
    KQ::Util::Localize::On(ClosingPopups::LabelOf(*adButton), "watchVideo");
    adButton->button->onClick += [this] { OnPressedAdButton(); };
    closeButton = panel->AddChild<KQ::Base::ButtonBase>(
        "CloseButton", engine::SpriteCanvas::Icon("close", 96, PopupLook::kInkColor));
    closeButton->SetSizeDelta({110, 110});
    closeButton->SetAnchoredPosition({370, 380});
    closeButton->button->onClick += [this] { OnPressedCloseButton(); };
}

std::unique_ptr<CoinEventAdPopup> CoinEventAdPopup::Create() {
    return std::make_unique<CoinEventAdPopup>();
}

CoinEventAdPopup* CoinEventAdPopup::Register(PopupManager& mgr) {
    // The popup layer takes over the new popup, and the pointer kept here does not own it. The
    // cast is sound because Create has just made exactly this type.
    auto* popup = static_cast<CoinEventAdPopup*>(mgr.GetPopupLayer().Adopt(Create()));
    mgr.RegisterPopup(PopupType::CoinEventAdPopup, popup);
    return popup;
}

// The settings must be loaded before this runs, since the pointer is used without a check. With
// adReward 50 and eventAdRewardMultiple 2 the texts are "Coin 50", "2" and a description naming
// 100 coins.
void CoinEventAdPopup::PreInit() {
    PopupBase::PreInit();
    const auto* common = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    rewardCost->SetText("Coin " + std::to_string(common->adReward));
    rewardMultipleValue->SetText(std::to_string(common->eventAdRewardMultiple));
    // the coins the video really pays (the settings' numbers, not a fixed amount)
    KQ::Util::Localize::On(*descText, "coinAdDesc")
        .SetValue(std::to_string(common->adReward * common->eventAdRewardMultiple));
}

void CoinEventAdPopup::OnPressedAdButton() {
    // A press that arrives when the popup is not shown is dropped, so it neither closes anything
    // nor requests a video.
    if (!isShown()) return;
    // Closing comes before the request, so the popup is already on its way out when the video is
    // asked for.
    OnPressedCloseButton();
    KQ::AdManager::Instance()->ShowRewradVideo(KQ::RewardPlacement::CoinRewardx2);
}

void CoinEventAdPopup::DumpInfo(nlohmann::json& out) const {
    // Reads the labels back instead of the settings, so the dump holds the texts as displayed, in
    // the current language.
    out["title"] = titleText->GetText();
    out["desc"] = descText->GetText();
    out["multiple"] = rewardMultipleValue->GetText();
}

}  // namespace KQ::UI
