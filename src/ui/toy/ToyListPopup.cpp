/*
 * Assembles the toy list window and ties its opening and closing to the rest of the game. The
 * constructor builds the widgets, PreInit adds the state dump and title text, and Init and Release
 * frame each opening. Init clears the list view's IsChanged flag, rows set it when a toy is filled
 * or opened, and Release reads it to decide whether to rebuild the shelf. The cell chosen through
 * GlobalValue lasts no longer than one opening.
 */
#include "ui/toy/ToyListPopup.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "logic/toy/GlobalValue.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"
#include "ui/goods/GoodsBar.h"
#include "ui/goods/InfoToast.h"
#include "ui/popup/PopupLook.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/ToyPool.h"

namespace KQ::UI {

using engine::Color;

namespace {
// The list spans y -740 to 620 in a panel reaching from -780 to 780. That leaves a band 160 high
// at the top, and the title and close button at y 700 sit in its middle.
constexpr engine::Vec2 kPanelSize{960, 1560};
constexpr float kPanelY = -70;
constexpr engine::Vec2 kListSize{900, 1360};
constexpr float kListY = -60;  // in the panel
constexpr Color kListBackColor = Color::Hex(0xF3E4CF);
constexpr float kTitleY = 700, kTitleIconSize = 84, kTitleIconGap = 16;
}  // namespace

ToyListPopup::ToyListPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::ScaleDown;
    StretchToParent();

    panel = PopupLook::AddPanel(*this, kPanelSize);
    panel->SetAnchoredPosition({0, kPanelY});
    titleText = PopupLook::AddTitle(*panel, "", 76, {600, 110}, kTitleY);
    titleIcon_ = panel->AddChild<engine::Image>("TitleIcon",
                                                engine::SpriteCanvas::Icon("gift", 96, Color::Hex(0xFF8A3D)));
    titleIcon_->SetSizeDelta({kTitleIconSize, kTitleIconSize});
    titleIcon_->SetRaycastTarget(false);

    closeButton = panel->AddChild<KQ::Base::ButtonBase>(
        "CloseButton", engine::SpriteCanvas::Icon("close", 96, PopupLook::kInkColor));
    closeButton->SetSizeDelta({110, 110});
    closeButton->SetAnchoredPosition({410, 700});
    closeButton->button->onClick += [this] { OnPressedCloseButton(); };

    auto* listBack = panel->AddChild<engine::Image>(
        "ListBack", engine::SpriteCanvas::RoundedRect(120, 120, 40, Color::White()));
    listBack->SetType(engine::Image::Type::Sliced);
    listBack->SetColor(kListBackColor);
    listBack->SetSizeDelta({kListSize.x + 24, kListSize.y + 24});
    listBack->SetAnchoredPosition({0, kListY});
    listBack->SetRaycastTarget(false);

    toyPopupListView = panel->AddChild<ToyPopupListView>("ToyPopupListView");
    toyPopupListView->SetSizeDelta(kListSize);
    toyPopupListView->SetAnchoredPosition({0, kListY});

    // The toast belongs to the popup, not the panel, so its y counts from the popup's centre. The
    // list view gets the same object.
    infoToast = static_cast<InfoToast*>(Adopt(InfoToast::Create()));
    infoToast->SetAnchoredPosition({0, -640});
    toyPopupListView->infoToast = infoToast;
}

std::unique_ptr<ToyListPopup> ToyListPopup::Create() {
    return std::make_unique<ToyListPopup>();
}

// The layer takes ownership through Adopt; the manager and the caller receive a plain pointer to
// the same popup.
ToyListPopup* ToyListPopup::Register(PopupManager& mgr) {
    auto* popup = static_cast<ToyListPopup*>(mgr.GetPopupLayer().Adopt(Create()));
    mgr.RegisterPopup(PopupType::ToyListPopup, popup);
    return popup;
}

void ToyListPopup::PreInit() {
    PopupBase::PreInit();
    // the dump's "toys": the list's rows in sight while it is open (none otherwise)
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json rows = nlohmann::json::array();
        // A closed popup still writes an empty array, so readers of the dump find the key either
        // way.
        if (isShown() || IsShowing()) {
            nlohmann::json info;
            DumpInfo(info);
            rows = info["rows"];
        }
        out["toys"]["listRows"] = std::move(rows);
    });
    toyPopupListView->PreInit();
    infoToast->PreInit();
    infoToast->Init();
    // The text must be set before the icon is placed, because the icon's position depends on the
    // width of the shown text.
    KQ::Util::Localize::On(*titleText, "toyListTitle");
    PlaceTitleIcon();
    // after the title's own label has taken the new text
    languageChanged_ = KQ::Util::Localization::LanguageChanged().Add([this] { PlaceTitleIcon(); });
}

void ToyListPopup::PlaceTitleIcon() {
    // the icon and the title are centred together, the icon just before the title's first letter
    const float textWidth = std::min(titleText->ShownSize().x, titleText->SizeDelta().x);
    const float shift = (kTitleIconSize + kTitleIconGap) / 2;
    titleText->SetAnchoredPosition({shift, kTitleY});
    titleIcon_->SetAnchoredPosition(
        {shift - textWidth / 2 - kTitleIconGap - kTitleIconSize / 2, kTitleY + 4});
}

// The pool has to exist before the refresh, since rows borrow their portraits from it. Clearing
// IsChanged here makes the flag cover this opening alone. A missing coin record is shown as 0, and
// without a counters bar that step is skipped.
void ToyListPopup::Init() {
    PopupBase::Init();
    if (auto* bar = GoodsBar::Current()) {
        _curCoinArea = bar->coinArea;
        const auto& coin = KQ::GameDataManager2::Instance()->userInfo_Cache.coin;
        if (_curCoinArea) _curCoinArea->SetCurrGoodsCost(coin ? coin->val : 0);
        bar->SetActiveGoodsArea(true);
    }
    toyPopupListView->EnsurePool(*KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get());
    toyPopupListView->IsChanged = false;
    toyPopupListView->RefreshScrollView();
    engine::Log::Info("INIT TOY LIST POPUP");
}

void ToyListPopup::Release() {
    PopupBase::Release();
    engine::Log::Info("RELEASE TOY LIST POPUP");
    toyPopupListView->Release();
    // Both conditions are needed: a list that was only looked at costs no rebuild, and an unset
    // hook must not be called.
    if (toyPopupListView->IsChanged && rebuildShelf) rebuildShelf();
    if (isInGameScene && isInGameScene()) {
        if (auto* bar = GoodsBar::Current()) bar->SetActiveGoodsArea(false);
    }
    // Closing without a choice also forgets the cell; otherwise the next opening from elsewhere
    // would be treated as a choice for it.
    KQ::Logic::GlobalValue::Instance()->spawnCellIdx = -1;
}

// Also feeds the dump registered in PreInit, which takes the "rows" entry from here, so that key
// must match.
void ToyListPopup::DumpInfo(nlohmann::json& out) const {
    out["title"] = titleText->GetText();
    out["itemCount"] = toyPopupListView->ItemCount();
    out["scroll"] = toyPopupListView->NormalizedPosition().y;
    out["changed"] = toyPopupListView->IsChanged;
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& r : VisibleRows())
        rows.push_back({{"item", r.itemIndex},
                        {"toyId", r.toyId},
                        {"type", std::string(KQ::Logic::ToyTypeName(r.type))}});
    out["rows"] = std::move(rows);
}

}  // namespace KQ::UI
