/*
 * Builds the coin dialog in code and lets one object serve two popup types. The constructor lays
 * out the whole tree once with an empty title. SetTitle then picks the wording for the type being
 * opened, and Init refreshes the video button from the ad manager. The popup layer owns the object
 * after Register, and the member pointers only refer to nodes inside its tree.
 */
#include "ui/popup/ShopPopup.h"

#include <nlohmann/json.hpp>

#include "engine/SpriteCanvas.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "services/ads/AdManager.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

namespace {
constexpr engine::Color kInk = PopupLook::kInkColor;
}

ShopPopup::ShopPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    panel = PopupLook::AddPanel(*this, {880, 900});
    shopTitleLocal = PopupLook::AddTitle(*panel, "", 76, {700, 110}, 340);

    // a heap of coins over a soft glow
    auto* glow =
        panel->AddChild<engine::Image>("Glow", engine::SpriteCanvas::Circle(256, engine::Color::White()));
    glow->SetColor(engine::Color::Hex(0xFFE9A8));
    glow->SetSizeDelta({360, 360});
    glow->SetAnchoredPosition({0, 100});
    glow->SetRaycastTarget(false);
    // Centres of the coins, listed from the bottom row up. Neighbours in a row are 90 apart but
    // 130 wide, so they overlap by 40 and read as a heap.
    const engine::Vec2 heap[] = {{-90, 40}, {90, 40}, {0, 50}, {-45, 120}, {45, 120}, {0, 190}};
    for (const auto& p : heap) {
        auto* coin = panel->AddChild<engine::Image>(
            "Coin", engine::SpriteCanvas::Icon("coin", 128, engine::Color::Hex(0xFFC83D)));
        coin->SetSizeDelta({130, 130});
        coin->SetAnchoredPosition(p);
        coin->SetRaycastTarget(false);
    }
    shopTitleLocal->SetBestFit(48);
    auto* hint = panel->AddChild<engine::Text>("HintText", "", 44);
    hint->SetBestFit(30);
    KQ::Util::Localize::On(*hint, "shopHint");
    hint->SetColor(engine::Color::Hex(0x3B3552, 0.75f));
    hint->SetSizeDelta({760, 70});
    hint->SetAnchoredPosition({0, -110});
    hint->SetRaycastTarget(false);

    coinAdButton.Build(*panel, {0, -270});

    closeButton =
        panel->AddChild<KQ::Base::ButtonBase>("CloseButton", engine::SpriteCanvas::Icon("close", 96, kInk));
    closeButton->SetSizeDelta({110, 110});
    // Offset from the middle of the 880 x 900 panel: the 110 wide button ends at 370 + 55 = 425
    // across and 435 up, inside the panel's 440 and 450.
    closeButton->SetAnchoredPosition({370, 380});
    closeButton->button->onClick += [this] { OnPressedCloseButton(); };
}

std::unique_ptr<ShopPopup> ShopPopup::Create() {
    return std::make_unique<ShopPopup>();
}

ShopPopup* ShopPopup::Register(PopupManager& mgr) {
    // Adopt takes over the unique_ptr, so the pointer registered and returned here does not own
    // the popup.
    auto* popup = static_cast<ShopPopup*>(mgr.GetPopupLayer().Adopt(Create()));
    mgr.RegisterPopup(PopupType::ShopPopup, popup);
    return popup;
}

void ShopPopup::PreInit() {
    PopupBase::PreInit();
    // The button is a plain member, so its set-up is passed on by hand.
    coinAdButton.PreInit();
}

void ShopPopup::Init() {
    PopupBase::Init();
    coinAdButton.OnChangeRewardVideoAvailability(KQ::AdManager::Instance()->IsRewardedVideoAvailable());
}

// Binds the title label to a term and keeps that term for DumpInfo. A type other than these two
// changes neither.
void ShopPopup::SetTitle(PopupType popupType) {
    // the title is drawn in the language's own font (Loc/fonts.json), as every label is
    if (popupType == PopupType::ShopLackPopup)
        titleTerm = KQ::Util::Localize::On(*shopTitleLocal, "lackCoinTitle").Term();
    else if (popupType == PopupType::ShopPopup)
        titleTerm = KQ::Util::Localize::On(*shopTitleLocal, "storeTitle").Term();
}

engine::Routine ShopPopup::WaitforContent() {
    // Nothing to load, but the co_return is what makes this function a coroutine.
    co_return;
}

void ShopPopup::DumpInfo(nlohmann::json& out) const {
    out["title"] = shopTitleLocal->GetText();
    out["titleTerm"] = titleTerm;
    out["titleFont"] = KQ::Util::Localization::FontFile(true);
    out["videoButtonEnabled"] = coinAdButton.IsAvailableVideo();
}

}  // namespace KQ::UI
