/*
 * Turns a point's distance from the anchor into a blend factor and mixes two colours by it. The
 * mix is either direct, channel by channel, or goes through ToHsv, a blend in LerpHsv and FromHsv.
 * Nothing is stored between calls, so each pixel is computed on its own.
 */
#include "services/skin/GTRadialGradient.h"

#include <algorithm>
#include <cmath>

namespace KQ {

namespace {

struct Hsv {
    float h, s, v;  // h in 0..1 around the wheel
};

Hsv ToHsv(engine::Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    float h = 0;
    if (d > 0) {
        if (mx == c.r)
            h = (c.g - c.b) / d;
        else if (mx == c.g)
            h = 2 + (c.b - c.r) / d;
        else
            h = 4 + (c.r - c.g) / d;
        h /= 6;
        if (h < 0) h += 1;
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

engine::Color FromHsv(Hsv c, float a) {
    // A blended hue can leave 0..1; taking off the floor wraps it, so -0.05 becomes 0.95.
    float h = c.h - std::floor(c.h);
    h *= 6;
    // A tiny negative hue can round to exactly 1 when wrapped, making h 6; the remainder sends it
    // to sector 0, red again.
    const int sector = int(h) % 6;
    const float f = h - std::floor(h);
    const float p = c.v * (1 - c.s), q = c.v * (1 - c.s * f), t = c.v * (1 - c.s * (1 - f));
    switch (sector) {
        case 0:
            return {c.v, t, p, a};
        case 1:
            return {q, c.v, p, a};
        case 2:
            return {p, c.v, t, a};
        case 3:
            return {p, q, c.v, a};
        case 4:
            return {t, p, c.v, a};
        default:
            return {c.v, p, q, a};
    }
}

engine::Color LerpHsv(engine::Color from, engine::Color to, float t) {
    const Hsv a = ToHsv(from), b = ToHsv(to);
    // A grey has no hue of its own: it takes the other end's hue.
    const float ha = a.s > 0 ? a.h : b.h;
    const float hb = b.s > 0 ? b.h : ha;
    float dh = hb - ha;  // the short way round
    // From 0.9 to 0.1, dh is -0.8 and becomes 0.2, so the blend passes through red.
    if (dh > 0.5f) dh -= 1;
    if (dh < -0.5f) dh += 1;
    return FromHsv({ha + dh * t, engine::Lerp(a.s, b.s, t), engine::Lerp(a.v, b.v, t)},
                   engine::Lerp(from.a, to.a, t));
}

}  // namespace

engine::Color GTRadialGradient::ColorAt(float u, float v, int width, int height) const {
    const auto& g = RadialGradient;
    const float aspect = height > 0 ? float(width) / float(height) : 1.f;
    const float dx = (u - g.Anchor.x) * aspect, dy = v - g.Anchor.y;
    // On a square with a centred anchor, Scale 2 reaches Outer at the edge middles (0.5 × 2 = 1).
    const float t = engine::Clamp01(std::sqrt(dx * dx + dy * dy) * g.Scale);
    return g.UseHSV ? LerpHsv(g.Inner, g.Outer, t) : engine::Lerp(g.Inner, g.Outer, t);
}

}  // namespace KQ
