/*
 * Builds the tappable coin counter and opens the shop from it. Create puts a transparent button
 * over the pill and moves the pill's parts under it. A tap then goes through OnPressedCoinArea,
 * which checks _canClick and the tutorial before it asks the popup manager for the shop.
 */
#include "ui/goods/CoinArea.h"

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "logic/InGameData.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

using engine::Color;

CoinArea::CoinArea(std::string name) : GoodsArea(std::move(name)) {}

std::unique_ptr<CoinArea> CoinArea::Create() {
    auto area = std::make_unique<CoinArea>();
    CoinArea& a = *area;
    const engine::Vec2 size{340, 96};
    // the whole pill is the button; the counter's parts are drawn on it
    a._button = a.AddChild<KQ::Base::ButtonBase>("CoinButton");
    a._button->StretchToParent();
    a._button->button->SetColor(Color::Clear());
    a._button->button->onClick += [&a] { a.OnPressedCoinArea(); };
    BuildPill(a, "coin", Color::Hex(0xFFC53D), size);
    // room for the plus badge at the right end
    a.goodsText->SetSizeDelta({size.x - size.y - 84, size.y});
    // For the 340 × 96 pill the text is 340 - 96 - 84 = 160 wide and sits at x = 48 - 42 = 6,
    // while the badge below sits at 170 - 30 = 140.
    a.goodsText->SetAnchoredPosition({size.y * 0.5f - 42, 0});
    // the pill's parts scale with the press: they hang below the button's graphic
    for (const char* part : {"Back", "Icon", "GoodsText"}) {
        // The names must match those BuildPill gives its parts: one that is not found is skipped
        // and would not shrink with the press.
        if (auto* n = a.Find(part)) n->SetParent(a._button->button, false);
    }
    auto* badge = a._button->button->AddChild<engine::Image>(
        "Plus", engine::SpriteCanvas::Circle(64, Color::Hex(0x3CC46E)));
    badge->SetSizeDelta({48, 48});
    badge->SetAnchoredPosition({size.x * 0.5f - 30, 0});
    badge->SetRaycastTarget(false);
    auto* plus =
        badge->AddChild<engine::Image>("Icon", engine::SpriteCanvas::Icon("plus", 64, Color::White()));
    plus->SetSizeDelta({34, 34});
    plus->SetRaycastTarget(false);
    a.SetCanClick(true);
    return area;
}

void CoinArea::PreInit() {
    GoodsArea::PreInit();
    // The parent is read at this moment, so the counter must already hang in its usual place.
    oriParent = Parent();
    if (_button) _button->PreInit();
}

void CoinArea::Init() {
    GoodsArea::Init();
    if (_button) _button->Init();
}

void CoinArea::SetCanClick(bool canClick) {
    _canClick = canClick;
    if (_button && _button->button) _button->button->SetInteractable(canClick);
}

void CoinArea::OnPressedCoinArea() {
    // Checked here as well as on the widget, so a direct call is refused too.
    if (!_canClick) return;
    if (KQ::Logic::InGameData::Instance()->isTutorial) return;
    KQ::UI::PopupManager::Instance()->ShowPopup(PopupType::ShopPopup, false);
}

}  // namespace KQ::UI
