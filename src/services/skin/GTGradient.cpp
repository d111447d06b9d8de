/*
 * Renders a gradient into a new RGBA sprite by asking ColorAt for each pixel's colour at a
 * position scaled to 0..1.
 */
#include "services/skin/GTGradient.h"

#include <cmath>
#include <memory>

namespace KQ {

namespace {

constexpr int kMaxSide = 4096;

// Limits a side to 1..4096 and drops fractions, so 10.9 gives 10. The checks precede the cast
// because converting an out-of-range float to int is undefined.
int WholePixels(float v) {
    if (!(v >= 1)) return 1;  // also catches NaN
    if (v >= kMaxSide) return kMaxSide;
    return int(v);
}

uint8_t ToByte(float c) {
    return uint8_t(std::lround(engine::Clamp01(c) * 255.f));
}

}  // namespace

int GTGradient::PixelWidth() const {
    return WholePixels(Size.x);
}
int GTGradient::PixelHeight() const {
    return WholePixels(Size.y);
}

engine::SpritePtr GTGradient::GenerateTexture() const {
    const int w = PixelWidth(), h = PixelHeight();
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->width = w;
    sprite->height = h;
    sprite->rgba.resize(size_t(w) * size_t(h) * 4);
    for (int row = 0; row < h; ++row) {  // rows are stored top first
        // Flips the row so that v is 1 at the top and 0 at the bottom.
        const int j = h - 1 - row;
        // A one-pixel side uses 0, since h - 1 would divide by zero.
        const float v = h > 1 ? float(j) / float(h - 1) : 0.f;
        uint8_t* out = sprite->rgba.data() + size_t(row) * size_t(w) * 4;
        for (int i = 0; i < w; ++i) {
            const float u = w > 1 ? float(i) / float(w - 1) : 0.f;
            const engine::Color c = ColorAt(u, v, w, h);
            out[i * 4 + 0] = ToByte(c.r);
            out[i * 4 + 1] = ToByte(c.g);
            out[i * 4 + 2] = ToByte(c.b);
            out[i * 4 + 3] = ToByte(c.a);
        }
    }
    return sprite;
}

}  // namespace KQ
