/*
 * Draws anti-aliased shapes in software into a float RGBA buffer and turns the result into shared,
 * constant sprites. A shape is described by its signed distance: the fill walks the pixels of the
 * bounding box, turns the distance at a pixel's centre into a coverage and passes that to Blend,
 * or to Erase for holes. Coordinates are pixels with y growing downwards. Calls layer in the order
 * they are made, so an erase cuts what is already there and not what is drawn later. ToSprite ends
 * the path by rounding the floats to bytes, and the ready-made sprites run that path on a
 * temporary canvas.
 */
#include "engine/SpriteCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Signed distances (negative inside), in pixels.
float RoundBoxDist(Vec2 p, float x, float y, float w, float h, float radius) {
    const float hw = w / 2, hh = h / 2;
    // Beyond half the shorter side the corner circles would overlap, so the radius stops there and
    // gives a pill shape. The clamp needs w and h not to be negative, which the fills check first.
    radius = std::clamp(radius, 0.f, std::min(hw, hh));
    // The absolute value folds the box's four quadrants into one, so a single corner stands for
    // all four.
    const float qx = std::fabs(p.x - (x + hw)) - hw + radius;
    const float qy = std::fabs(p.y - (y + hh)) - hh + radius;
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // The root measures points beyond the inner corner, the min/max term points inside it. A 10 x
    // 10 box at the origin with radius 2 and the point (9.5, 5) has qx = 1.5 and qy = -3, giving
    // 1.5 + 0 - 2 = -0.5: half a pixel inside the right edge.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
}

// Projects p onto the line and clamps the position to the two ends, so the distance past an end is
// measured from that end point. A zero-length segment falls back to the distance to a.
float SegmentDist(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    const float t = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return (pa - ba * t).Length();
}

// Keeps the smallest squared distance to an edge and flips the sign at each edge that a horizontal
// ray from p would cross (even-odd rule), so the winding direction does not matter. Needs at least
// one vertex, as v[0] is read before the loop.
float PolygonDist(Vec2 p, const std::vector<Vec2>& v) {
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const float len2 = Dot(e, e);
        const float t = len2 > 0 ? std::clamp(Dot(w, e) / len2, 0.f, 1.f) : 0.f;
        const Vec2 b = w - e * t;
        d = std::min(d, Dot(b, b));
        // The edge takes in its upper end but not its lower one, so a vertex shared by two edges
        // is not counted twice, and a horizontal edge never counts.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Spreads the edge over one pixel: a distance of -0.5 or less gives 1, 0 gives 0.5, 0.2 gives 0.3,
// and 0.5 or more gives 0. This only works if the distance is in pixels.
float Coverage(float dist) {
    return std::clamp(0.5f - dist, 0.f, 1.f);
}

}  // namespace

// Sizes below 1 become 1, so the buffer has at least one pixel; code that needs the real size must
// read w_ and h_, not its own arguments. The buffer's size is computed from those two members, so
// they must be declared before px_. The canvas starts fully transparent.
SpriteCanvas::SpriteCanvas(int width, int height)
    : w_(std::max(width, 1)), h_(std::max(height, 1)), px_(size_t(w_) * size_t(h_) * 4, 0.f) {}

// Overwrites the pixels, alpha included, instead of blending over them.
void SpriteCanvas::Clear(Color c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r;
        px_[i + 1] = c.g;
        px_[i + 2] = c.b;
        px_[i + 3] = c.a;
    }
}

// Source-over blending with straight (not premultiplied) alpha. White at half alpha over opaque
// black has sa = 0.5 and da = 0.5, so oa = 1 and the channels become 0.5. Over a transparent pixel
// da is 0 and the source colour comes out undiluted, so soft edges get no dark fringe. Pixels off
// the canvas are ignored.
void SpriteCanvas::Blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    const float sa = c.a * coverage;
    // Besides saving work, this keeps oa from being 0 in the divisions below when both source and
    // target are transparent.
    if (sa <= 0) return;
    float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    if (sa == 1) {  // what the blend below gives for an opaque source, without the divisions
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = 1;
        return;
    }
    const float da = p[3] * (1 - sa);
    const float oa = sa + da;
    p[0] = (c.r * sa + p[0] * da) / oa;
    p[1] = (c.g * sa + p[1] * da) / oa;
    p[2] = (c.b * sa + p[2] * da) / oa;
    p[3] = oa;
}

// Scales down alpha alone and leaves the colour: alpha 0.8 at coverage 0.5 becomes 0.4. A fully
// erased pixel keeps its old colour, but a later Blend gives it no weight.
void SpriteCanvas::Erase(int x, int y, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
    px_[(size_t(y) * size_t(w_) + size_t(x)) * 4 + 3] *= 1 - coverage;
}

// The box must enclose the whole shape, since anything outside it is cut off; sdf must return
// pixels, negative inside.
template <class Sdf>
void SpriteCanvas::FillSdf(float x0, float y0, float x1, float y1, Color c, Sdf sdf) {
    // One extra pixel on each side leaves room for the soft edge, which reaches half a pixel
    // beyond the shape: a shape from 10 to 20 visits 9 to 21. Clipping to the canvas leaves an
    // empty range for a shape that lies wholly outside, so the loops do not run.
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) {
            // The half moves the sample to the pixel's centre; sampling at its corner would shift
            // shapes by half a pixel.
            const float cov = Coverage(sdf(Vec2{float(x) + 0.5f, float(y) + 0.5f}));
            if (cov > 0) Blend(x, y, c, cov);
        }
}

// Same walk and same box rule as FillSdf, but zero coverage is filtered out by Erase itself.
template <class Sdf>
void SpriteCanvas::EraseSdf(float x0, float y0, float x1, float y1, Sdf sdf) {
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) Erase(x, y, Coverage(sdf(Vec2{float(x) + 0.5f, float(y) + 0.5f})));
}

void SpriteCanvas::FillRoundedRect(float x, float y, float w, float h, float radius, Color c) {
    if (w <= 0 || h <= 0) return;
    FillSdf(x, y, x + w, y + h, c, [&](Vec2 p) { return RoundBoxDist(p, x, y, w, h, radius); });
}

// Paints three layers, each over the last: the two-tone rim across the whole tile, the inset face
// in the base colour, then the gloss. The order matters, because the rim pass also colours the
// area under the face.
void SpriteCanvas::FillBevelTile(float x, float y, float w, float h, float radius, float bevel, Color base) {
    if (w <= 0 || h <= 0) return;
    // Half the shorter side is the limit, so the face's size below cannot go negative; at the
    // limit the face is empty and only the rim is drawn.
    bevel = std::clamp(bevel, 0.f, std::min(w, h) / 2);
    Color light = Lerp(base, Color::White(), 0.45f), dark = Lerp(base, Color::Black(), 0.35f);
    // The rim must be as translucent as the base, whatever alpha the two mixes gave.
    light.a = dark.a = base.a;
    // the rim: light where the top or left edge is nearer, dark towards bottom and right,
    // mitred across the two other corners
    const int ix0 = std::max(0, int(std::floor(x)) - 1), iy0 = std::max(0, int(std::floor(y)) - 1);
    const int ix1 = std::min(w_ - 1, int(std::ceil(x + w)) + 1),
              iy1 = std::min(h_ - 1, int(std::ceil(y + h)) + 1);
    for (int py = iy0; py <= iy1; ++py)
        for (int pxl = ix0; pxl <= ix1; ++pxl) {
            const Vec2 p{float(pxl) + 0.5f, float(py) + 0.5f};
            const float cov = Coverage(RoundBoxDist(p, x, y, w, h, radius));
            if (cov <= 0) continue;
            const float nearTopLeft = std::min(p.x - x, p.y - y);
            const float nearBottomRight = std::min(x + w - p.x, y + h - p.y);
            // Blends from dark to light over a narrow band where both distances are about equal.
            // On a 20 x 20 tile at the origin, the centre (2.5, 10.5) has distances 2.5 and 9.5,
            // so k clamps to 1 (light); at (17.5, 2.5), on the mitre, both are 2.5 and k is 0.5.
            const float k = std::clamp(0.5f + (nearBottomRight - nearTopLeft) * 0.5f, 0.f, 1.f);
            Blend(pxl, py, Lerp(dark, light, k), cov);
        }
    const float ix = x + bevel, iy = y + bevel, iw = w - 2 * bevel, ih = h - 2 * bevel;
    // The face's corners are tighter than the tile's: radius 14 with bevel 12 gives 14 - 6 = 8. A
    // wide bevel on a small radius ends in square corners.
    const float ir = std::max(radius - bevel * 0.5f, 0.f);
    FillRoundedRect(ix, iy, iw, ih, ir, base);
    // soft gloss over the upper half of the face
    FillGradientRoundedRect(ix, iy, iw, ih * 0.5f, ir, Color(1, 1, 1, 0.22f * base.a), Color(1, 1, 1, 0));
}

void SpriteCanvas::FillCircle(float cx, float cy, float r, Color c) {
    if (r <= 0) return;
    FillSdf(cx - r, cy - r, cx + r, cy + r, c, [&](Vec2 p) { return (p - Vec2{cx, cy}).Length() - r; });
}

void SpriteCanvas::Ring(float cx, float cy, float r, float thickness, Color c) {
    if (r <= 0 || thickness <= 0) return;
    // r is the outer radius, so the band lies inside it: r = 46 with thickness 8 has its middle at
    // 42 and covers 38 to 46.
    const float mid = r - thickness / 2;
    FillSdf(cx - r, cy - r, cx + r, cy + r, c, [&](Vec2 p) {
        return std::fabs((p - Vec2{cx, cy}).Length() - mid) - thickness / 2;
    });
}

void SpriteCanvas::FillStar(float cx, float cy, float outerR, float innerR, int points, Color c) {
    if (points < 2 || outerR <= 0) return;
    std::vector<Vec2> pts;
    // Even vertices are tips and odd ones notches; five points give ten vertices, 36 degrees
    // apart.
    for (int i = 0; i < points * 2; ++i) {
        const float a = -kPi / 2 + float(i) * kPi / float(points);  // first tip straight up
        const float r = (i % 2 == 0) ? outerR : innerR;
        pts.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    FillPolygon(pts, c);
}

// The last point joins back to the first, and areas that the outline covers twice count as outside
// (even-odd). Fewer than three points draw nothing.
void SpriteCanvas::FillPolygon(const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (const Vec2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // PolygonDist row by row, visiting only the edges that can matter. The coverage only
    // depends on the exact distance when it is under half a pixel; an edge whose box, grown by
    // a pixel, misses the point is farther than that, so leaving it out of the minimum changes
    // no pixel. The inside test needs only the edges that span the row.
    constexpr float kNear = 1.f;
    // The geometry is worked out once per polygon, while spans and near are rewritten for each
    // row.
    struct Edge {
        Vec2 vi, vj, e;
        float len2, minX, maxX;
        bool spans;  // crosses this row, for the inside test
        bool near;   // within kNear of this row, for the distance
    };
    const size_t n = pts.size();
    // Must not grow or move after this, because rowEdges holds pointers into it.
    std::vector<Edge> edges(n);
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Edge& ed = edges[i];
        ed.vi = pts[i];
        ed.vj = pts[j];
        ed.e = pts[j] - pts[i];
        ed.len2 = Dot(ed.e, ed.e);
        ed.minX = std::min(ed.vi.x, ed.vj.x) - kNear;
        ed.maxX = std::max(ed.vi.x, ed.vj.x) + kNear;
    }
    std::vector<const Edge*> rowEdges;
    rowEdges.reserve(n);
    const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
    const int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
    for (int y = iy0; y <= iy1; ++y) {
        const float py = float(y) + 0.5f;
        rowEdges.clear();
        for (Edge& ed : edges) {
            const bool c1 = py >= ed.vi.y, c2 = py < ed.vj.y;
            // Equal flags mean the row lies between the edge's ends, in either direction; this is
            // the c1 and c2 test of PolygonDist in one comparison.
            ed.spans = c1 == c2;
            ed.near = py >= std::min(ed.vi.y, ed.vj.y) - kNear && py <= std::max(ed.vi.y, ed.vj.y) + kNear;
            if (ed.spans || ed.near) rowEdges.push_back(&ed);
        }
        for (int x = ix0; x <= ix1; ++x) {
            const Vec2 p{float(x) + 0.5f, py};
            // Stays infinite when no edge is near. Coverage then clamps to 1 for a negative sign
            // and 0 for a positive one, so deep inside and far outside need no distance at all.
            float d = std::numeric_limits<float>::infinity();
            float s = 1;
            for (const Edge* ed : rowEdges) {
                const Vec2 w = p - ed->vi;
                // This box test may skip the distance only. The sign test further down must still
                // see a spanning edge however far away it is sideways, or the inside would flip.
                if (ed->near && p.x >= ed->minX && p.x <= ed->maxX) {
                    const float t = ed->len2 > 0 ? std::clamp(Dot(w, ed->e) / ed->len2, 0.f, 1.f) : 0.f;
                    const Vec2 b = w - ed->e * t;
                    d = std::min(d, Dot(b, b));
                }
                // as in PolygonDist: spanning upwards with the point on the left, or downwards
                // with it on the right
                if (ed->spans && ((py >= ed->vi.y) == (ed->e.x * w.y > ed->e.y * w.x))) s = -s;
            }
            const float cov = Coverage(s * std::sqrt(d));
            if (cov > 0) Blend(x, y, c, cov);
        }
    }
}

// The ends are round and reach half the thickness past a and b; equal points draw a dot.
void SpriteCanvas::Line(Vec2 a, Vec2 b, float thickness, Color c) {
    if (thickness <= 0) return;
    const float r = thickness / 2;
    FillSdf(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, c,
            [&](Vec2 p) { return SegmentDist(p, a, b) - r; });
}

// The tip lies exactly on b. With no length there is no direction to point in, so nothing is
// drawn.
void SpriteCanvas::Arrow(Vec2 a, Vec2 b, float thickness, float headSize, Color c) {
    const Vec2 d = b - a;
    const float len = d.Length();
    if (len <= 0) return;
    const Vec2 dir = d / len, n{-dir.y, dir.x};
    // A short arrow becomes all head instead of a head that starts behind a. From x = 16 to 84
    // with headSize 34, the head starts at 50, is 20.4 wide to each side, and the shaft's centre
    // line ends at 63.6.
    const float head = std::min(headSize, len);
    const Vec2 base = b - dir * head;
    // the shaft stops inside the head so its round end does not poke out of the tip
    const Vec2 shaftEnd = b - dir * (head * 0.6f);
    const std::vector<Vec2> tri{b, base + n * (head * 0.6f), base - n * (head * 0.6f)};
    const float r = thickness / 2;
    float x0 = std::min(a.x, b.x) - head, x1 = std::max(a.x, b.x) + head;
    float y0 = std::min(a.y, b.y) - head, y1 = std::max(a.y, b.y) + head;
    // one shape (union), so a translucent arrow has no darker overlap
    FillSdf(x0, y0, x1, y1, c,
            [&](Vec2 p) { return std::min(SegmentDist(p, a, shaftEnd) - r, PolygonDist(p, tri)); });
}

void SpriteCanvas::FillGradientRoundedRect(float x, float y, float w, float h, float radius, Color top,
                                           Color bottom) {
    if (w <= 0 || h <= 0) return;
    const int ix0 = std::max(0, int(std::floor(x)) - 1), iy0 = std::max(0, int(std::floor(y)) - 1);
    const int ix1 = std::min(w_ - 1, int(std::ceil(x + w)) + 1),
              iy1 = std::min(h_ - 1, int(std::ceil(y + h)) + 1);
    for (int py = iy0; py <= iy1; ++py) {
        // One colour per row, taken at the row's centre: a height of 10 runs from 0.05 to 0.95.
        // The clamp is for the extra rows that the walk visits above and below the shape.
        const Color c = Lerp(top, bottom, Clamp01((float(py) + 0.5f - y) / h));
        for (int pxl = ix0; pxl <= ix1; ++pxl) {
            const float cov =
                Coverage(RoundBoxDist({float(pxl) + 0.5f, float(py) + 0.5f}, x, y, w, h, radius));
            if (cov > 0) Blend(pxl, py, c, cov);
        }
    }
}

// Angles are in degrees from the right, growing clockwise on screen because y points down. Unlike
// in Ring, r is the middle of the stroke, so it reaches r + thickness / 2. An empty or reversed
// range draws nothing.
void SpriteCanvas::Arc(float cx, float cy, float r, float fromDeg, float toDeg, float thickness, Color c) {
    if (r <= 0 || thickness <= 0 || toDeg <= fromDeg) return;
    const float span = std::min(toDeg - fromDeg, 360.f);
    const float half = thickness / 2;
    const Vec2 centre{cx, cy};
    const Vec2 e0 = centre + Vec2{std::cos(fromDeg * kPi / 180), std::sin(fromDeg * kPi / 180)} * r;
    const Vec2 e1 =
        centre + Vec2{std::cos((fromDeg + span) * kPi / 180), std::sin((fromDeg + span) * kPi / 180)} * r;
    const float ext = r + half;
    FillSdf(cx - ext, cy - ext, cx + ext, cy + ext, c, [&](Vec2 p) {
        const Vec2 v = p - centre;
        // Measures the angle from the start of the arc. fmod keeps the sign, hence the added turn:
        // with fromDeg = 180, a point straight up is at -90, which gives -270 and then 90.
        float rel = std::fmod(std::atan2(v.y, v.x) * 180 / kPi - fromDeg, 360.f);
        if (rel < 0) rel += 360;
        if (rel <= span) return std::fabs(v.Length() - r) - half;
        // Outside the sweep the nearer end point counts, which gives the stroke round ends.
        return std::min((p - e0).Length(), (p - e1).Length()) - half;
    });
}

void SpriteCanvas::EraseCircle(float cx, float cy, float r) {
    if (r <= 0) return;
    EraseSdf(cx - r, cy - r, cx + r, cy + r, [&](Vec2 p) { return (p - Vec2{cx, cy}).Length() - r; });
}

void SpriteCanvas::EraseRoundedRect(float x, float y, float w, float h, float radius) {
    if (w <= 0 || h <= 0) return;
    EraseSdf(x, y, x + w, y + h, [&](Vec2 p) { return RoundBoxDist(p, x, y, w, h, radius); });
}

// Multiplies, so white turns into c and grey into a darker shade of it, while holes stay
// transparent.
void SpriteCanvas::Tint(Color c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] *= c.r;
        px_[i + 1] *= c.g;
        px_[i + 2] *= c.b;
        px_[i + 3] *= c.a;
    }
}

// Reads the float values before ToSprite clamps and rounds them; a position off the canvas gives
// Color::Clear().
Color SpriteCanvas::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color::Clear();
    const float* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Copies the pixels into a new sprite with its own id, so the canvas can be drawn on further
// without changing it. The borders are stored as given, in pixels.
SpritePtr SpriteCanvas::ToSprite(float borderL, float borderB, float borderR, float borderT) const {
    auto s = std::make_shared<Sprite>();
    s->width = w_;
    s->height = h_;
    s->rgba.resize(px_.size());
    // rounds half up like lround, without a library call per channel (the fraction of a float
    // is exact)
    auto channel = [](float c) {
        // Clamping comes first, since a value outside 0..1 would not fit the byte. 0.5 becomes
        // 127.5, whole is 127 and the fraction rounds it up to 128.
        const float v = Clamp01(c) * 255.f;
        const int whole = int(v);
        return uint8_t(whole + (v - float(whole) >= 0.5f ? 1 : 0));
    };
    for (size_t i = 0; i < px_.size(); i += 4) {
        const float* p = &px_[i];
        if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0) continue;  // left clear: already 0
        for (size_t k = 0; k < 4; ++k) s->rgba[i + k] = channel(p[k]);
    }
    s->borderL = borderL;
    s->borderB = borderB;
    s->borderR = borderR;
    s->borderT = borderT;
    return s;
}

// ---- ready-made sprites ----

namespace {

// The ready-made sprites are immutable and many views ask for the same ones (a rounded panel, a
// close icon): one drawing serves them all while any of them holds it. The cache keeps only weak
// references, so a sprite nobody uses any more is freed as before and drawn again when asked.
std::string ColorKey(Color c) {
    // Colours that agree to four decimals share a key; that is much finer than the 1/255 steps of
    // the finished sprite.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f,%.4f,%.4f,%.4f", c.r, c.g, c.b, c.a);
    return buf;
}

// The key must hold every argument that changes the drawing, or a caller gets a sprite made for
// other values.
template <class Make>
SpritePtr Cached(const std::string& key, Make make) {
    // Each lambda has its own type and so its own instance of this template, which means that each
    // calling function has its own mutex and map.
    static std::mutex mutex;
    static std::unordered_map<std::string, std::weak_ptr<const Sprite>> cache;
    {
        // Held for the lookup and again for the store, but not while drawing, so a slow drawing
        // does not block other threads. Two threads that miss the same key at once both draw it;
        // each gets a valid sprite and the later store stays in the map.
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = cache.find(key); it != cache.end())
            if (SpritePtr alive = it->second.lock()) return alive;
    }
    SpritePtr made = make();
    std::lock_guard<std::mutex> lock(mutex);
    cache[key] = made;
    return made;
}

}  // namespace

SpritePtr SpriteCanvas::RoundedRect(int w, int h, float radius, Color c, bool sliced) {
    const std::string key = "rr " + std::to_string(w) + " " + std::to_string(h) + " " +
                            std::to_string(radius) + " " + ColorKey(c) + (sliced ? " s" : "");
    return Cached(key, [&] { return DrawRoundedRect(w, h, radius, c, sliced); });
}

SpritePtr SpriteCanvas::DrawRoundedRect(int w, int h, float radius, Color c, bool sliced) {
    SpriteCanvas cv(w, h);
    // Uses the canvas's size, not w and h, because the constructor may have raised them to 1.
    cv.FillRoundedRect(0, 0, float(cv.w_), float(cv.h_), radius, c);
    if (!sliced) return cv.ToSprite();
    // the corners go into the borders; keep at least one stretchable pixel in the middle
    const float bx = std::min(std::ceil(radius) + 1, std::floor(float(cv.w_ - 1) / 2));
    // Radius 12 asks for a border of 13. A side of 64 allows 31, so it stays 13; a side of 20
    // allows only 9, which leaves two pixels to stretch.
    const float by = std::min(std::ceil(radius) + 1, std::floor(float(cv.h_ - 1) / 2));
    // A negative radius can push the borders below 0; they end as 0, meaning not sliced.
    return cv.ToSprite(std::max(bx, 0.f), std::max(by, 0.f), std::max(bx, 0.f), std::max(by, 0.f));
}

SpritePtr SpriteCanvas::BevelTile(int size, Color base) {
    return Cached("bevel " + std::to_string(size) + " " + ColorKey(base), [&] {
        SpriteCanvas cv(size, size);
        const float s = float(cv.w_);
        // Corner and bevel scale with the tile, so it keeps its look at any size.
        cv.FillBevelTile(0, 0, s, s, s * 0.14f, s * 0.12f, base);
        return cv.ToSprite();
    });
}

SpritePtr SpriteCanvas::Circle(int diameter, Color c) {
    return Cached("circle " + std::to_string(diameter) + " " + ColorKey(c), [&] {
        SpriteCanvas cv(diameter, diameter);
        const float r = float(cv.w_) / 2;
        cv.FillCircle(r, r, r, c);
        return cv.ToSprite();
    });
}

// Not cached, unlike Circle: each call draws a new sprite with a new id, so a caller that needs it
// often should keep it.
SpritePtr SpriteCanvas::RingSprite(int diameter, float thickness, Color c) {
    SpriteCanvas cv(diameter, diameter);
    const float r = float(cv.w_) / 2;
    cv.Ring(r, r, r, thickness, c);
    return cv.ToSprite();
}

SpritePtr SpriteCanvas::Star(int size, Color c) {
    SpriteCanvas cv(size, size);
    const float s = float(cv.w_);
    // The centre sits below the middle because a five-pointed star reaches less far down than up:
    // at size 100 it spans about 5 to 92. Star is not cached either.
    cv.FillStar(s / 2, s * 0.53f, s * 0.48f, s * 0.2f, 5, c);
    return cv.ToSprite();
}

SpritePtr SpriteCanvas::White() {
    // Drawn once on first use and held by this static, so it lives until the program ends and
    // keeps the same id.
    static const SpritePtr white = [] {
        SpriteCanvas cv(4, 4);
        cv.Clear(Color::White());
        return cv.ToSprite();
    }();
    return white;
}

namespace {

// Icons are drawn white on a 100 × 100 grid (scaled to the canvas), details in grey, then tinted.
bool DrawIcon(SpriteCanvas& cv, const std::string& name) {
    // Only the width sets the scale, so the canvas should be square.
    const float k = float(cv.Width()) / 100.f;
    const Color W = Color::White(), G{0.72f, 0.72f, 0.72f, 1};
    auto P = [k](float x, float y) { return Vec2{x * k, y * k}; };
    auto rr = [&](float x, float y, float w, float h, float r, Color c) {
        cv.FillRoundedRect(x * k, y * k, w * k, h * k, r * k, c);
    };
    auto line = [&](float x0, float y0, float x1, float y1, float t) {
        cv.Line(P(x0, y0), P(x1, y1), t * k, W);
    };
    auto circle = [&](float x, float y, float r, Color c) { cv.FillCircle(x * k, y * k, r * k, c); };
    auto arc = [&](float x, float y, float r, float a0, float a1, float t) {
        cv.Arc(x * k, y * k, r * k, a0, a1, t * k, W);
    };
    auto poly = [&](std::initializer_list<Vec2> pts, Color c) {
        std::vector<Vec2> v;
        for (Vec2 p : pts) v.push_back(P(p.x, p.y));
        cv.FillPolygon(v, c);
    };
    auto arrow = [&](float x0, float y0, float x1, float y1) {
        cv.Arrow(P(x0, y0), P(x1, y1), 12 * k, 34 * k, W);
    };

    if (name == "close") {
        line(26, 26, 74, 74, 14);
        line(74, 26, 26, 74, 14);
    } else if (name == "back") {
        line(62, 20, 32, 50, 13);
        line(32, 50, 62, 80, 13);
    } else if (name == "arrow_left") {
        arrow(84, 50, 16, 50);
    } else if (name == "arrow_right") {
        arrow(16, 50, 84, 50);
    } else if (name == "arrow_up") {
        arrow(50, 84, 50, 16);
    } else if (name == "arrow_down") {
        arrow(50, 16, 50, 84);
    } else if (name == "settings" || name == "gear") {
        // Eight teeth, 45 degrees apart. They start at radius 30, under the disc of 34 drawn next,
        // so no gap shows, and their round ends reach 48.
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * kPi / 4;
            line(50 + std::cos(a) * 30, 50 + std::sin(a) * 30, 50 + std::cos(a) * 40, 50 + std::sin(a) * 40,
                 16);
        }
        circle(50, 50, 34, W);
        // Has to follow the disc, which would otherwise fill the hole again.
        cv.EraseCircle(50 * k, 50 * k, 14 * k);
    } else if (name == "sound") {
        poly({{14, 38}, {30, 38}, {50, 20}, {50, 80}, {30, 62}, {14, 62}}, W);
        arc(50, 50, 18, -45, 45, 7);
        arc(50, 50, 32, -50, 50, 7);
    } else if (name == "music") {
        circle(30, 74, 12, W);
        circle(70, 66, 12, W);
        line(39, 74, 39, 24, 7);
        line(79, 66, 79, 16, 7);
        poly({{36, 20}, {82, 10}, {82, 24}, {36, 34}}, W);
    } else if (name == "play") {
        poly({{30, 16}, {30, 84}, {84, 50}}, W);
    } else if (name == "pause") {
        rr(24, 18, 18, 64, 4, W);
        rr(58, 18, 18, 64, 4, W);
    } else if (name == "home") {
        poly({{8, 52}, {50, 12}, {92, 52}}, W);
        rr(22, 44, 56, 44, 4, W);
        // The door runs to 88, the bottom edge of the wall, so it is open below.
        cv.EraseRoundedRect(42 * k, 60 * k, 16 * k, 28 * k, 3 * k);
    } else if (name == "coin") {
        circle(50, 50, 46, W);
        cv.Ring(50 * k, 50 * k, 38 * k, 5 * k, G);
        cv.FillStar(50 * k, 52 * k, 24 * k, 10 * k, 5, G);
    } else if (name == "block") {
        cv.FillBevelTile(8 * k, 8 * k, 84 * k, 84 * k, 12 * k, 11 * k, W);
    } else if (name == "gift") {
        rr(16, 44, 68, 46, 4, W);
        rr(10, 30, 80, 18, 4, W);
        rr(44, 30, 12, 60, 0, G);
        cv.Ring(36 * k, 20 * k, 11 * k, 6 * k, W);
        cv.Ring(64 * k, 20 * k, 11 * k, 6 * k, W);
    } else if (name == "star") {
        cv.FillStar(50 * k, 53 * k, 47 * k, 20 * k, 5, W);
    } else if (name == "check") {
        line(18, 52, 40, 74, 14);
        line(40, 74, 82, 28, 14);
    } else if (name == "lock") {
        // 180 to 360 is the upper half, as y points down. The two lines carry its ends at x = 30
        // and 70 down into the body, which starts at 46.
        arc(50, 44, 20, 180, 360, 10);
        line(30, 44, 30, 52, 10);
        line(70, 44, 70, 52, 10);
        rr(20, 46, 60, 44, 8, W);
        cv.EraseCircle(50 * k, 62 * k, 7 * k);
        cv.EraseRoundedRect(47 * k, 62 * k, 6 * k, 16 * k, 2 * k);
    } else if (name == "video") {
        rr(6, 26, 60, 48, 8, W);
        poly({{70, 50}, {94, 28}, {94, 72}}, W);
    } else if (name == "trophy") {
        rr(28, 10, 44, 26, 0, W);
        circle(50, 34, 22, W);
        arc(28, 28, 12, 90, 270, 6);
        arc(72, 28, 12, -90, 90, 6);
        rr(45, 54, 10, 18, 0, W);
        rr(28, 72, 44, 14, 3, W);
    } else if (name == "refresh") {
        const float end = 320, r = 30;
        arc(50, 50, r, 30, end, 11);
        // The arrowhead continues the stroke where it ends, at 320 degrees: its tip lies 16 ahead
        // along the direction of growing angle, its base 15 to either side of the stroke. The gap
        // to the start at 30 is 70 degrees.
        const float a = end * kPi / 180;
        const Vec2 e{50 + std::cos(a) * r, 50 + std::sin(a) * r}, radial{std::cos(a), std::sin(a)},
            tangent{-std::sin(a), std::cos(a)};
        const Vec2 tip = e + tangent * 16, b0 = e + radial * 15, b1 = e - radial * 15;
        poly({tip, b0, b1}, W);
    } else if (name == "info") {
        cv.Ring(50 * k, 50 * k, 46 * k, 8 * k, W);
        circle(50, 29, 7, W);
        rr(44, 42, 12, 34, 3, W);
    } else if (name == "globe") {
        cv.Ring(50 * k, 50 * k, 46 * k, 7 * k, W);
        cv.Ring(50 * k, 50 * k, 22 * k, 6 * k, W);
        rr(6, 47, 88, 7, 3, W);
        rr(47, 6, 7, 88, 3, W);
        rr(16, 26, 68, 6, 3, W);
        rr(16, 69, 68, 6, 3, W);
    } else if (name == "plus") {
        rr(42, 14, 16, 72, 4, W);
        rr(14, 42, 72, 16, 4, W);
    } else {
        // Nothing has been drawn at this point, so the caller can put its own picture on the empty
        // canvas.
        return false;
    }
    return true;
}

// What an unknown icon name shows: a grey tile with a white question mark.
void DrawUnknownIcon(SpriteCanvas& cv) {
    const float k = float(cv.Width()) / 100.f;
    cv.FillRoundedRect(4 * k, 4 * k, 92 * k, 92 * k, 16 * k, {0.55f, 0.55f, 0.55f, 1});
    cv.Arc(50 * k, 36 * k, 16 * k, 170, 400, 10 * k, Color::White());
    // The hook's sweep ends at 400 degrees, the same direction as 40; this point, about (62.3,
    // 46.3), is where the stroke bends in towards the stem.
    const Vec2 end{50 + 16 * std::cos(40 * kPi / 180), 36 + 16 * std::sin(40 * kPi / 180)};
    cv.Line(end * k, Vec2{50, 58} * k, 10 * k, Color::White());
    cv.Line(Vec2{50, 58} * k, Vec2{50, 64} * k, 10 * k, Color::White());
    cv.FillCircle(50 * k, 79 * k, 6.5f * k, Color::White());
}

}  // namespace

SpritePtr SpriteCanvas::Icon(const std::string& name, int size, Color c) {
    return Cached("icon " + name + " " + std::to_string(size) + " " + ColorKey(c), [&] {
        SpriteCanvas cv(size, size);
        if (!DrawIcon(cv, name)) DrawUnknownIcon(cv);
        // Comes after the drawing, as it recolours what is there; the tile for an unknown name is
        // tinted too.
        cv.Tint(c);
        return cv.ToSprite();
    });
}

}  // namespace engine
