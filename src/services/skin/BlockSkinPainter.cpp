/*
 * Paints block pictures on a fresh square canvas per call, deriving the darker and lighter parts
 * from one base colour through Shade. Later shapes go over earlier ones, so the drawing order
 * matters.
 */
#include "services/skin/BlockSkinPainter.h"

#include <algorithm>

#include "engine/SpriteCanvas.h"

namespace KQ {

namespace {
constexpr float kS = float(BlockSkinPainter::kSize);
constexpr float kRadius = 14.f;
constexpr float kBevel = 8.f;
}  // namespace

engine::Color BlockSkinPainter::Shade(engine::Color c, float amount) {
    const float t = std::clamp(amount, -1.f, 1.f);
    const float target = t > 0 ? 1.f : 0.f;
    // The size of the step towards the target: amount -0.65 takes a channel of 0.8 to 0.8 - 0.8 *
    // 0.65 = 0.28, and 0.4 takes 0.5 to 0.7. Zero changes nothing.
    const float k = t > 0 ? t : -t;
    return {c.r + (target - c.r) * k, c.g + (target - c.g) * k, c.b + (target - c.b) * k, c.a};
}

engine::SpritePtr BlockSkinPainter::Normal(engine::Color base) {
    engine::SpriteCanvas cv(kSize, kSize);
    cv.FillBevelTile(0, 0, kS, kS, kRadius, kBevel, base);
    return cv.ToSprite();
}

engine::SpritePtr BlockSkinPainter::Boom(engine::Color base) {
    engine::SpriteCanvas cv(kSize, kSize);
    cv.FillBevelTile(0, 0, kS, kS, kRadius, kBevel, base);
    // a round bomb with a lit fuse
    const engine::Color body = Shade(base, -0.65f);
    // The bomb's positions are fixed pixels for a side of 102; they don't follow kSize.
    cv.FillCircle(48, 58, 25, body);
    cv.FillRoundedRect(54, 26, 14, 12, 3, Shade(body, 0.2f));
    cv.Line({61, 28}, {70, 17}, 4, engine::Color(0.95f, 0.9f, 0.8f, 1));
    cv.FillStar(72, 15, 11, 4.5f, 5, engine::Color(1.f, 0.85f, 0.25f, 1));
    cv.FillCircle(39, 49, 6, engine::Color(1, 1, 1, 0.55f));
    return cv.ToSprite();
}

engine::SpritePtr BlockSkinPainter::Layer2(engine::Color base) {
    engine::SpriteCanvas cv(kSize, kSize);
    // a darker outer shell holding a raised inner block, with a light seam between them
    cv.FillBevelTile(0, 0, kS, kS, kRadius, kBevel, Shade(base, -0.3f));
    cv.FillRoundedRect(13, 13, kS - 26, kS - 26, 11, engine::Color(1, 1, 1, 0.6f));
    // Inset 17 against the seam's 13, this leaves 4 light pixels showing on each side of a
    // 68-pixel inner block.
    cv.FillBevelTile(17, 17, kS - 34, kS - 34, 9, 6, Shade(base, 0.25f));
    return cv.ToSprite();
}

engine::SpritePtr BlockSkinPainter::BoomRange(engine::Color base) {
    engine::SpriteCanvas cv(kSize, kSize);
    engine::Color fill = Shade(base, 0.4f);
    // Shade keeps the base alpha, so the see-through value is set after it.
    fill.a = 0.45f;
    cv.FillRoundedRect(0, 0, kS, kS, kRadius, fill);
    cv.Line({kS / 2, 10}, {kS / 2, kS - 10}, 6, engine::Color(1, 1, 1, 0.7f));
    cv.Line({10, kS / 2}, {kS - 10, kS / 2}, 6, engine::Color(1, 1, 1, 0.7f));
    return cv.ToSprite();
}

engine::Color BlockSkinPainter::ScoreColor(engine::Color base) {
    engine::Color c = Shade(base, -0.2f);
    c.a = 1;
    return c;
}

}  // namespace KQ
