/*
 * Creates the three end-of-game popups through their own Create functions and builds the plain
 * view pieces they and other popups use. The pieces are made from white sprites tinted afterwards,
 * so one shape serves any colour.
 */
#include "ui/popup/ClosingPopups.h"

#include "engine/SpriteCanvas.h"
#include "ui/popup/BestScorePopup.h"
#include "ui/popup/GameOverAdPopup.h"
#include "ui/popup/GameOverPopup.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

using engine::Color;
using engine::Vec2;

ClosingPopups ClosingPopups::Register(PopupManager& mgr) {
    ClosingPopups out;
    out.gameOverAd = GameOverAdPopup::Create(mgr);
    out.bestScore = BestScorePopup::Create(mgr);
    out.gameOver = GameOverPopup::Create(mgr);
    return out;
}

engine::Image* ClosingPopups::MakePanel(engine::Node& parent, Vec2 size) {
    auto* panel = parent.AddChild<engine::Image>(
        "Panel", engine::SpriteCanvas::RoundedRect(160, 160, 56, Color::White()));
    // Sliced keeps the rounded corners in shape when the 160-unit sprite is stretched to the
    // panel's size.
    panel->SetType(engine::Image::Type::Sliced);
    panel->SetColor(kPanelColor);
    panel->SetSizeDelta(size);
    return panel;
}

engine::Text* ClosingPopups::MakeText(engine::Node& parent, const std::string& name, const std::string& text,
                                      int fontSize, Color color, Vec2 size, Vec2 pos, bool bold) {
    auto* t = parent.AddChild<engine::Text>(name, text, fontSize);
    t->SetBold(bold);
    t->SetColor(color);
    t->SetSizeDelta(size);
    t->SetAnchoredPosition(pos);
    // Text takes no pointer input, so a label on top of a button does not catch the press.
    t->SetRaycastTarget(false);
    return t;
}

KQ::Base::ButtonBase* ClosingPopups::MakeButton(engine::Node& parent, const std::string& name, Color color,
                                                const std::string& icon, const std::string& label, Vec2 size,
                                                Vec2 pos) {
    auto* b = parent.AddChild<KQ::Base::ButtonBase>(
        name, engine::SpriteCanvas::RoundedRect(120, 120, 44, Color::White()));
    b->button->SetType(engine::Image::Type::Sliced);
    b->button->SetColor(color);
    b->SetSizeDelta(size);
    b->SetAnchoredPosition(pos);
    // Sizes follow from the button's. For 620 x 160 with icon and label, the icon is 99.2 wide and
    // centred at x = -232.4, the text area runs from -166.8 to 286, so the label is 452.8 wide,
    // centred at 59.6, in font size 64.
    const float iconSize = size.y * 0.62f;
    float textLeft = -size.x * 0.5f + 24;
    if (!icon.empty()) {
        auto* img =
            b->button->AddChild<engine::Image>("Icon", engine::SpriteCanvas::Icon(icon, 128, Color::White()));
        img->SetSizeDelta({iconSize, iconSize});
        // An icon without a label sits in the middle.
        const float iconX = label.empty() ? 0 : -size.x * 0.5f + 28 + iconSize * 0.5f;
        img->SetAnchoredPosition({iconX, 0});
        img->SetRaycastTarget(false);
        textLeft = iconX + iconSize * 0.5f + 16;  // a clear gap before a long word
    }
    if (!label.empty()) {
        const float right = size.x * 0.5f - 24;
        // Without an icon the label is centred with a margin of 24 on both sides.
        const float width = icon.empty() ? size.x - 48 : right - textLeft;
        const float centre = icon.empty() ? 0 : (textLeft + right) * 0.5f;
        MakeText(*b->button, "Label", label, static_cast<int>(size.y * 0.4f), Color::White(), {width, size.y},
                 {centre, 0});
    }
    return b;
}

// Needs a button made with a non-empty label, because MakeButton adds the "Label" child only then
// and the result is dereferenced directly.
engine::Text& ClosingPopups::LabelOf(KQ::Base::ButtonBase& button) {
    return *button.button->GetChildOrNull<engine::Text>("Label");
}

}  // namespace KQ::UI
