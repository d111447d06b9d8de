#pragma once
// What the promotion views share: the play button's colour from a downloaded code, the store
// link of this platform, the play button's pulse, the visibility switch of a view's group, and
// the pieces of art the views are built from (drawn by our own code).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Text.h"

namespace NewCrossPromotion {

/// An iPhone build opens a record's iosLink, every other build its andLink.
#if defined(__APPLE__) && defined(BLOCKYARD_IPHONE_BUILD)
inline constexpr bool kIsIPhoneBuild = true;
#else
inline constexpr bool kIsIPhoneBuild = false;
#endif

/// The store link of this platform.
template <class Model>
const std::string& StoreLinkOf(const Model& m) {
    return kIsIPhoneBuild ? m.iosLink : m.andLink;
}

/// Opens a store link through the platform's link opener (web links only).
void OpenStoreLink(const std::string& link);

/// An HTML colour code: "#" and 3, 4, 6 or 8 hex digits (RGB, RGBA, RRGGBB, RRGGBBAA). Spaces
/// and line breaks around it are dropped (a downloaded file often ends in a line feed); anything
/// else gives nothing.
std::optional<engine::Color> ParseHtmlColor(std::string_view code);
/// Gives the play button the colour of "#" + the record's code (trimmed); a code that does not parse
/// leaves the colour it has.
void ApplyPlayColor(engine::Graphic& playButton, std::string_view playColorCode);

/// The pulse of a play button: stops any tween on it, sets its scale to 1, then breathes to 0.95
/// and back every 0.4 s for ever.
void StartPulse(engine::Node& playButton);
/// Stops the pulse where it is.
void StopPulse(engine::Node& playButton);

/// The visibility switch of a view's panel: visible = full opacity, takes taps and blocks the
/// taps to what lies below; hidden = opacity 0, no taps, not blocking.
void SetGroupVisible(engine::GroupFader& group, bool visible);
bool IsGroupVisible(const engine::GroupFader& group);

/// The close button's picture ("btn_close"): a dark disc with a white ring and cross.
engine::SpritePtr BtnCloseSprite();

/// The play button's designed colour (a record's colour replaces it).
inline constexpr engine::Color kDesignedPlayColor = engine::Color::Hex(0x2ED47A);

/// A pill-shaped play button with a white play mark; its face is the button itself, so its
/// colour is the play colour.
engine::Button* AddPlayButton(engine::Node& parent, const std::string& name, engine::Vec2 size,
                              engine::Vec2 pos);
engine::Image* AddPanel(engine::Node& parent, const std::string& name, engine::Color color, float radius,
                        engine::Vec2 size, engine::Vec2 pos);
engine::Text* AddLabel(engine::Node& parent, const std::string& name, int fontSize, engine::Color color,
                       engine::Vec2 size, engine::Vec2 pos);

/// The views' part of the state dump: out["promo"]["views"] (made when missing).
nlohmann::json& ViewsDump(nlohmann::json& out);

}  // namespace NewCrossPromotion
