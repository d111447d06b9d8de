#pragma once
// Four corner colours blended across the texture.
#include "services/skin/GTGradient.h"

namespace KQ {

class GTQuadGradient : public GTGradient {
  public:
    struct Corners {
        engine::Color TopLeft = engine::Color::White();
        engine::Color TopRight = engine::Color::White();
        engine::Color BottomLeft = engine::Color::White();
        engine::Color BottomRight = engine::Color::White();
    };

    GTQuadGradient() = default;
    GTQuadGradient(Corners corners, engine::Vec2 size) : QuadGradient(corners) { Size = size; }
    /// Top colour along the top edge, bottom colour along the bottom edge.
    static GTQuadGradient Vertical(engine::Color top, engine::Color bottom, engine::Vec2 size);

    engine::Color ColorAt(float u, float v, int width, int height) const override;

    Corners QuadGradient;
};

}  // namespace KQ
