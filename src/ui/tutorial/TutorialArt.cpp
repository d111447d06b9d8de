/*
 * Draws the lesson pictures with SpriteCanvas and returns them as sprites, keeping nothing between
 * calls. The hand and the ribbon are built in layers, so there the later shapes cover the earlier
 * ones and the order matters. The cell mask and the cell outline share one bounding box and one
 * size formula, so they line up when given the same cells, pitch and padding.
 */
#include "ui/tutorial/TutorialArt.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/SpriteCanvas.h"

namespace KQ::Tutorial {

using engine::Color;
using engine::SpriteCanvas;
using engine::Vec2;
using KQ::Logic::IntVec2;

namespace {
constexpr Color kOutline = Color::Hex(0x3B3552);

// Cell bounds with both ends included, so a width in cells is maxX − minX + 1.
struct Box {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};
Box BoundsOf(const std::vector<IntVec2>& cells) {
    // Seeded from the first cell, since starting at 0 would stretch the box to the origin for
    // cells such as x 3 to 5. An empty list gives a box of one cell at (0, 0).
    Box b{cells.empty() ? 0 : cells[0].x, cells.empty() ? 0 : cells[0].y, 0, 0};
    b.maxX = b.minX;
    b.maxY = b.minY;
    for (const IntVec2& c : cells) {
        b.minX = std::min(b.minX, c.x);
        b.minY = std::min(b.minY, c.y);
        b.maxX = std::max(b.maxX, c.x);
        b.maxY = std::max(b.maxY, c.y);
    }
    return b;
}

// The hand drawn twice: once larger in the outline colour, then in white over it.
void DrawHand(SpriteCanvas& cv, float s, float grow, Color c) {
    // Each part is widened by `grow` on all four sides and its corner radius by the same amount,
    // which keeps the rim even around the curves.
    const float fw = s * 0.2f;  // finger width
    // the raised index finger
    cv.FillRoundedRect(s * 0.5f - fw / 2 - grow, s * 0.04f - grow, fw + 2 * grow, s * 0.56f + 2 * grow,
                       fw / 2 + grow, c);
    // the folded fingers and the palm
    cv.FillRoundedRect(s * 0.26f - grow, s * 0.44f - grow, s * 0.56f + 2 * grow, s * 0.46f + 2 * grow,
                       s * 0.14f + grow, c);
    // the thumb, leaning out on the left
    cv.FillRoundedRect(s * 0.12f - grow, s * 0.5f - grow, s * 0.26f + 2 * grow, s * 0.16f + 2 * grow,
                       s * 0.08f + grow, c);
}
}  // namespace

engine::SpritePtr TutorialArt::Finger(int size) {
    SpriteCanvas cv(size, size);
    const float s = static_cast<float>(size);
    // At size 192 the rim left showing around the white hand is about 6.7 pixels.
    DrawHand(cv, s, s * 0.035f, kOutline);
    DrawHand(cv, s, 0, Color::White());
    // the knuckle lines of the folded fingers
    for (int k = 1; k <= 2; ++k) {
        const float x = s * (0.5f + 0.1f * static_cast<float>(k));
        cv.Line({x, s * 0.5f}, {x, s * 0.62f}, s * 0.018f, Color::Hex(0xB8B2C8));
    }
    // the nail
    cv.FillRoundedRect(s * 0.44f, s * 0.07f, s * 0.12f, s * 0.1f, s * 0.04f, Color::Hex(0xF4D6DF));
    return cv.ToSprite();
}

engine::SpritePtr TutorialArt::Ripple(int size) {
    return SpriteCanvas::RingSprite(size, static_cast<float>(size) * 0.08f, Color::White());
}

engine::SpritePtr TutorialArt::Ribbon(int w, int h, Color c) {
    SpriteCanvas cv(w, h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // With h = 100 the band starts at x = 55 while the folded end reaches 77, so 22 pixels of it
    // are hidden behind the band. The band is fw − 2 × tail wide, so w has to be more than 1.1 ×
    // h.
    const float tail = fh * 0.55f;
    // The ends are the band's colour at 70 % brightness, and opaque whatever the alpha of c.
    const Color dark{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1};
    // the folded ends behind the band
    cv.FillPolygon(
        {{0, fh * 0.25f}, {tail * 1.4f, fh * 0.25f}, {tail * 1.4f, fh}, {0, fh}, {tail * 0.6f, fh * 0.62f}},
        dark);
    cv.FillPolygon({{fw, fh * 0.25f},
                    {fw - tail * 1.4f, fh * 0.25f},
                    {fw - tail * 1.4f, fh},
                    {fw, fh},
                    {fw - tail * 0.6f, fh * 0.62f}},
                   dark);
    cv.FillRoundedRect(tail, 0, fw - 2 * tail, fh * 0.8f, fh * 0.16f, c);
    cv.FillRoundedRect(tail + fh * 0.08f, fh * 0.06f, fw - 2 * tail - fh * 0.16f, fh * 0.14f, fh * 0.07f,
                       Color{1, 1, 1, 0.35f});
    return cv.ToSprite();
}

engine::SpritePtr TutorialArt::CellMask(const std::vector<IntVec2>& cells, int pitch, int pad) {
    const Box b = BoundsOf(cells);
    // Cells from x 2 to 4 with pitch 100 and pad 10 give 3 × 100 + 20 = 320 pixels.
    const int w = (b.maxX - b.minX + 1) * pitch + 2 * pad, h = (b.maxY - b.minY + 1) * pitch + 2 * pad;
    SpriteCanvas cv(w, h);
    // At pitch 100 the inset is 6 on each side, so squares are 88 wide with a gap of 12 between
    // neighbours.
    const float p = static_cast<float>(pitch), inset = p * 0.06f;
    for (const IntVec2& c : cells) {
        // Taking off the smallest x and y puts the first column and row at the padding, wherever
        // the cells lie on the board: with minX 2, x 4 lands at 10 + 200 = 210.
        const float x = static_cast<float>(pad + (c.x - b.minX) * pitch),
                    y = static_cast<float>(pad + (c.y - b.minY) * pitch);
        cv.FillRoundedRect(x + inset, y + inset, p - 2 * inset, p - 2 * inset, p * 0.16f,
                           Color{1, 1, 1, 0.55f});
    }
    return cv.ToSprite();
}

engine::SpritePtr TutorialArt::CellGuide(const std::vector<IntVec2>& cells, int pitch, int pad) {
    const Box b = BoundsOf(cells);
    // The size has to stay the same as in CellMask, because BlockMasking puts both sprites at one
    // point, each at its native size.
    const int w = (b.maxX - b.minX + 1) * pitch + 2 * pad, h = (b.maxY - b.minY + 1) * pitch + 2 * pad;
    SpriteCanvas cv(w, h);
    std::set<std::pair<int, int>> open;
    for (const IntVec2& c : cells) open.insert({c.x, c.y});
    // The stroke is 7 % of the pitch but at least 3 pixels: 7 at pitch 100, and 3 instead of 2.8
    // at pitch 40.
    const float p = static_cast<float>(pitch), t = std::max(3.f, p * 0.07f);
    const Color ink = Color::Hex(0xFFD36B);
    // the outline is every cell edge without an open neighbour, dashed
    auto dashed = [&](Vec2 a, Vec2 z) {
        constexpr int kDashes = 3;
        for (int k = 0; k < kDashes; ++k) {
            // Each dash fills the middle 70 % of its third. On an edge of 100 they run from 5 to
            // 28.3, 38.3 to 61.7 and 71.7 to 95, so the gap of 10 is the same within an edge and
            // across two edges that meet in line.
            const float f0 = (static_cast<float>(k) + 0.15f) / kDashes,
                        f1 = (static_cast<float>(k) + 0.85f) / kDashes;
            cv.Line({a.x + (z.x - a.x) * f0, a.y + (z.y - a.y) * f0},
                    {a.x + (z.x - a.x) * f1, a.y + (z.y - a.y) * f1}, t, ink);
        }
    };
    for (const IntVec2& c : cells) {
        const float x0 = static_cast<float>(pad + (c.x - b.minX) * pitch),
                    y0 = static_cast<float>(pad + (c.y - b.minY) * pitch);
        const float x1 = x0 + p, y1 = y0 + p;
        // Two cells side by side both skip the edge between them, which leaves six of their eight
        // edges. Cells that touch only at a corner don't count as neighbours and keep their full
        // outlines.
        if (!open.count({c.x, c.y - 1})) dashed({x0, y0}, {x1, y0});
        if (!open.count({c.x, c.y + 1})) dashed({x0, y1}, {x1, y1});
        if (!open.count({c.x - 1, c.y})) dashed({x0, y0}, {x0, y1});
        if (!open.count({c.x + 1, c.y})) dashed({x1, y0}, {x1, y1});
    }
    return cv.ToSprite();
}

}  // namespace KQ::Tutorial
