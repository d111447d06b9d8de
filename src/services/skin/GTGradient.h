#pragma once
// A gradient description that can draw itself into a texture. Pixel (i, j) of a width × height
// texture is sampled at u = i ÷ (width − 1) and v = j ÷ (height − 1), with row j = 0 at the
// bottom, so the four corner pixels take the exact corner values.
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "services/skin/GradientFilterMode.h"

namespace KQ {

class GTGradient {
  public:
    virtual ~GTGradient() = default;

    /// Draws the gradient into a new sprite of Size pixels.
    engine::SpritePtr GenerateTexture() const;
    /// Texture width and height in whole pixels (fractions dropped, at least 1, at most 4096).
    int PixelWidth() const;
    int PixelHeight() const;

    /// The colour at (u, v), both 0..1, v = 0 at the bottom, for a texture of the given size.
    virtual engine::Color ColorAt(float u, float v, int width, int height) const = 0;

    /// Texture size in pixels.
    engine::Vec2 Size{256, 256};
    /// Kept with the description; drawing uses the renderer's own sampling.
    GradientFilterMode filterMode = GradientFilterMode::Bilinear;
};

}  // namespace KQ
