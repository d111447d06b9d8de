#include "services/skin/GTLinearGradient.h"

#include <cmath>

namespace KQ {

engine::Color GTLinearGradient::ColorAt(float u, float v, int, int) const {
    // Turn the point about the centre by (Angle - 90) degrees; its x is the place on the ramp.
    const double rad = (double(Angle) - 90.0) * 3.14159265358979323846 / 180.0;
    const double x = double(u) - 0.5, y = double(v) - 0.5;
    const double rx = x * std::cos(rad) - y * std::sin(rad);
    return LinearGradient.Evaluate(engine::Clamp01(float(rx + 0.5)));
}

}  // namespace KQ
