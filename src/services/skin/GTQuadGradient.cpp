/*
 * Blends four corner colours bilinearly: first along u on the top and bottom edges, then between
 * those two results along v, where 0 is the bottom.
 */
#include "services/skin/GTQuadGradient.h"

namespace KQ {

GTQuadGradient GTQuadGradient::Vertical(engine::Color top, engine::Color bottom, engine::Vec2 size) {
    return GTQuadGradient({top, top, bottom, bottom}, size);
}

engine::Color GTQuadGradient::ColorAt(float u, float v, int, int) const {
    const engine::Color top = engine::Lerp(QuadGradient.TopLeft, QuadGradient.TopRight, u);
    const engine::Color bottom = engine::Lerp(QuadGradient.BottomLeft, QuadGradient.BottomRight, u);
    return engine::Lerp(bottom, top, v);
}

}  // namespace KQ
