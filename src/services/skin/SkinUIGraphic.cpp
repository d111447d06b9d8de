/*
 * Gives one graphic the skin's colour, directly when the element is inactive or the time is not
 * positive, otherwise by a tween.
 */
#include "services/skin/SkinUIGraphic.h"

#include "engine/Tween.h"

namespace KQ {

void SkinUIGraphic::InitSkinObject() {
    if (!graphic) graphic = FindInChildren<engine::Graphic>();
}

void SkinUIGraphic::TweenColor(const std::vector<engine::Color>& endColors, float changeTime) {
    if (!graphic || endColors.empty()) return;
    const engine::Color to = endColors[0];
    if (!IsActive()) {
        graphic->SetColor(to);
        return;
    }
    if (changeTime <= 0)
        graphic->SetColor(to);
    else
        engine::Tweens::ColorTo(graphic, to, changeTime);
    // Not reached for an inactive element, whose CurrColor keeps its earlier value.
    CurrColor = to;
}

}  // namespace KQ
