#pragma once
// Inner colour at the anchor fading to the outer colour with distance. The distance is measured
// with u stretched by width ÷ height, so the rings are round in pixels, and multiplied by Scale:
// colour = blend(Inner, Outer, clamp(distance × Scale, 0, 1)). UseHSV blends hue (the short way
// round the colour wheel), saturation and value instead of red, green and blue; alpha is always
// blended directly.
#include "services/skin/GTGradient.h"

namespace KQ {

class GTRadialGradient : public GTGradient {
  public:
    struct Settings {
        engine::Color Inner = engine::Color::White();
        engine::Color Outer = engine::Color::Black();
        /// Centre in u, v (0..1, v = 0 at the bottom).
        engine::Vec2 Anchor{0.5f, 0.5f};
        float Scale = 1;
        bool UseHSV = false;
    };

    GTRadialGradient() = default;
    GTRadialGradient(Settings settings, engine::Vec2 size) : RadialGradient(settings) { Size = size; }

    engine::Color ColorAt(float u, float v, int width, int height) const override;

    Settings RadialGradient;
};

}  // namespace KQ
