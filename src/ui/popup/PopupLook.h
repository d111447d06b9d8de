#pragma once
// The look the game's dialog popups share: a cream rounded panel with a bold title in dark ink.
#include <string>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"

namespace KQ::UI {

class PopupLook {
  public:
    static constexpr engine::Color kPanelColor = engine::Color::Hex(0xFFF7EA);
    static constexpr engine::Color kInkColor = engine::Color::Hex(0x3B3552);

    /// The popup's panel ("Panel"), centred, of `size` layout units.
    static engine::Image* AddPanel(engine::Node& popup, engine::Vec2 size) {
        auto* panel = popup.AddChild<engine::Image>(
            "Panel", engine::SpriteCanvas::RoundedRect(160, 160, 56, engine::Color::White()));
        panel->SetType(engine::Image::Type::Sliced);
        panel->SetColor(kPanelColor);
        panel->SetSizeDelta(size);
        return panel;
    }
    /// The panel's title ("TitleText"): bold, dark, taking no presses.
    static engine::Text* AddTitle(engine::Image& panel, std::string text, int fontSize, engine::Vec2 size,
                                  float y) {
        auto* title = panel.AddChild<engine::Text>("TitleText", std::move(text), fontSize);
        title->SetBold(true);
        title->SetColor(kInkColor);
        title->SetSizeDelta(size);
        title->SetAnchoredPosition({0, y});
        title->SetRaycastTarget(false);
        return title;
    }
};

}  // namespace KQ::UI
