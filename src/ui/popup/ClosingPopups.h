#pragma once
// The three popups that close a game (the revive offer, the best-score celebration and the
// result) made and registered with the popup manager in one call at start-up, and the small
// view pieces they share (buttons with an icon and a label, the panel).
//
//   auto popups = KQ::UI::ClosingPopups::Register(*KQ::UI::PopupManager::Instance());
//   popups.gameOver->goToTitle = [] { /* change to the title scene */ };
#include <string>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Text.h"
#include "ui/base/ButtonBase.h"

namespace KQ::UI {

class PopupManager;
class GameOverAdPopup;
class BestScorePopup;
class GameOverPopup;

class ClosingPopups {
  public:
    GameOverAdPopup* gameOverAd = nullptr;
    BestScorePopup* bestScore = nullptr;
    GameOverPopup* gameOver = nullptr;

    /// Makes the three popups under the manager's popup layer, each under its PopupType.
    static ClosingPopups Register(PopupManager& mgr);

    // ---- shared view pieces ----
    static constexpr engine::Color kPanelColor = engine::Color::Hex(0xFFF7EA);
    static constexpr engine::Color kInkColor = engine::Color::Hex(0x3B3552);
    static constexpr engine::Color kAccentColor = engine::Color::Hex(0xFF8A3D);
    static constexpr engine::Color kGreenColor = engine::Color::Hex(0x3FBF6A);
    static constexpr engine::Color kBlueColor = engine::Color::Hex(0x4C8DF0);
    static constexpr engine::Color kGoldColor = engine::Color::Hex(0xFFC83D);

    /// A rounded panel of `size` centred in `parent`.
    static engine::Image* MakePanel(engine::Node& parent, engine::Vec2 size);
    /// A text label (no input).
    static engine::Text* MakeText(engine::Node& parent, const std::string& name, const std::string& text,
                                  int fontSize, engine::Color color, engine::Vec2 size, engine::Vec2 pos,
                                  bool bold = true);
    /// A rounded button in `color` with an icon on its left (none when `icon` is empty) and a
    /// white label; answers to `name`.
    static KQ::Base::ButtonBase* MakeButton(engine::Node& parent, const std::string& name,
                                            engine::Color color, const std::string& icon,
                                            const std::string& label, engine::Vec2 size, engine::Vec2 pos);
    /// The label of a button made by MakeButton (made with a label).
    static engine::Text& LabelOf(KQ::Base::ButtonBase& button);
};

}  // namespace KQ::UI
