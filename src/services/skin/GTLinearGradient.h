#pragma once
// A colour ramp laid across the texture at an angle: 90 degrees runs left to right, 0 degrees
// bottom to top.
#include "services/skin/ColorGradient.h"
#include "services/skin/GTGradient.h"

namespace KQ {

class GTLinearGradient : public GTGradient {
  public:
    GTLinearGradient() = default;
    GTLinearGradient(ColorGradient gradient, float angle, engine::Vec2 size)
        : LinearGradient(std::move(gradient)), Angle(angle) {
        Size = size;
    }

    engine::Color ColorAt(float u, float v, int width, int height) const override;

    ColorGradient LinearGradient;
    /// Degrees.
    float Angle = 90;
};

}  // namespace KQ
