#pragma once
// A colour ramp over 0..1: colour keys and alpha keys, each blended linearly between the two
// neighbouring keys and held flat before the first and after the last key.
#include <vector>

#include "engine/Math.h"

namespace KQ {

class ColorGradient {
  public:
    struct ColorKey {
        engine::Color color;  // its alpha is ignored; alpha comes from the alpha keys
        float time = 0;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
    };

    ColorGradient() = default;
    ColorGradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
        : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {}
    /// Two-colour ramp, fully opaque.
    static ColorGradient TwoColor(engine::Color from, engine::Color to);

    /// The colour at `time` (clamped to 0..1). Keys may be in any order. No colour keys gives
    /// white, no alpha keys gives full alpha.
    engine::Color Evaluate(float time) const;

    std::vector<ColorKey> colorKeys;
    std::vector<AlphaKey> alphaKeys;
};

}  // namespace KQ
