/*
 * Draws shapes and icons with SpriteCanvas and reads the pixels back to check coverage, blending,
 * row order, borders and sharing. Some tests look at the RGBA bytes of a finished sprite; those
 * that need finer values ask the canvas for a pixel's float colour through PixelAt. Edges are
 * soft, and for polygons a second calculation gives the expected alpha from the distance between a
 * pixel's centre and the outline. Ready-made drawings are held by shared pointers, and the last
 * test depends on when these are released.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/SpriteCanvas.h"

using namespace engine;

namespace {

// A pixel takes four bytes with alpha last, and rows follow one another from the top. The pixel
// has to lie inside the sprite.
float AlphaAt(const SpritePtr& s, int x, int y) {
    return s->rgba[(size_t(y) * size_t(s->width) + size_t(x)) * 4 + 3] / 255.f;
}

// Both bounds are inclusive: 1, 1 demands full coverage and 0, 0 none, while a wider range leaves
// room for a soft edge.
struct Probe {
    int x, y;
    float minAlpha, maxAlpha;
};

struct ShapeCase {
    const char* name;
    // Called inside the test loop, so a failure while drawing is reported under the shape's name.
    std::function<SpritePtr()> make;
    std::vector<Probe> probes;
};

// Starting at 3 and stepping by 4 visits the alpha bytes alone; fully clear and fully opaque
// pixels are not counted.
int PartialPixels(const SpritePtr& s) {
    int n = 0;
    for (size_t i = 3; i < s->rgba.size(); i += 4) n += s->rgba[i] > 0 && s->rgba[i] < 255;
    return n;
}

}  // namespace

TEST(SpriteCanvasTest, ShapesCoverWhereTheyShouldWithSoftEdges) {
    const Color red{1, 0, 0, 1};
    const std::vector<ShapeCase> cases = {
        {"rounded rect",
         [&] { return SpriteCanvas::RoundedRect(40, 20, 8, red, false); },
         {{20, 10, 1, 1}, {0, 10, 0.9f, 1}, {0, 0, 0, 0.05f}, {39, 19, 0, 0.05f}}},
        {"circle",
         [&] { return SpriteCanvas::Circle(32, red); },
         {{16, 16, 1, 1}, {16, 1, 0.9f, 1}, {0, 0, 0, 0}, {31, 31, 0, 0}, {3, 3, 0, 0}}},
        {"ring",
         [&] { return SpriteCanvas::RingSprite(40, 6, red); },
         {{20, 20, 0, 0}, {20, 3, 1, 1}, {37, 20, 1, 1}, {20, 10, 0, 0}, {0, 0, 0, 0}}},
        {"star",
         [&] { return SpriteCanvas::Star(64, red); },
         // centre, near the top tip, the notch between the top and the upper-right tips
         {{32, 34, 1, 1}, {32, 7, 0.5f, 1}, {48, 10, 0, 0}, {0, 63, 0, 0}}},
        {"bevel tile",
         [&] { return SpriteCanvas::BevelTile(64, red); },
         {{32, 32, 1, 1}, {2, 32, 1, 1}, {0, 0, 0, 0.1f}}},
        {"line",
         [&] {
             SpriteCanvas c(40, 40);
             c.Line({5, 20}, {35, 20}, 6, red);
             return c.ToSprite();
         },
         {{20, 20, 1, 1}, {20, 17, 0.9f, 1}, {20, 12, 0, 0}, {38, 20, 0, 0}}},
        {"polygon",
         [&] {
             SpriteCanvas c(40, 40);
             // The slanted side is the line x + y = 40. Pixel (30, 3) has its centre at (30.5,
             // 3.5), a sum of 34, which is about 4.2 inside and so fully covered; (35, 35) lies
             // far outside.
             c.FillPolygon({{0, 0}, {40, 0}, {0, 40}}, red);
             return c.ToSprite();
         },
         {{5, 5, 1, 1}, {35, 35, 0, 0}, {30, 3, 1, 1}}},
        {"arrow",
         [&] {
             SpriteCanvas c(60, 40);
             c.Arrow({5, 20}, {55, 20}, 4, 20, red);
             return c.ToSprite();
         },
         // shaft, head wider than the shaft, nothing beyond the tip
         {{15, 20, 1, 1}, {40, 13, 1, 1}, {15, 13, 0, 0}, {58, 20, 0, 0}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SpritePtr s = c.make();
        for (const Probe& p : c.probes) {
            SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
            const float a = AlphaAt(s, p.x, p.y);
            EXPECT_GE(a, p.minAlpha);
            EXPECT_LE(a, p.maxAlpha);
        }
        EXPECT_GT(PartialPixels(s), 0) << "edges are anti-aliased";
    }
}

// The coverage of a polygon's pixel is half a pixel minus its signed distance to the outline
// (even-odd inside), worked out here the slow way in double.
double PolygonCoverage(double px, double py, const std::vector<Vec2>& v) {
    double d = 1e30;
    bool inside = false;
    // j trails i by one and starts at the last corner, so the edge that closes the outline is
    // included.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const double ax = v[i].x, ay = v[i].y, bx = v[j].x, by = v[j].y;
        const double ex = bx - ax, ey = by - ay, len2 = ex * ex + ey * ey;
        // The nearest point of the edge, as a fraction from a to b, held to the segment's ends. A
        // repeated corner gives an edge of length 0, where t = 0 avoids the division and measures
        // to the corner itself.
        const double t = len2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len2, 0.0, 1.0) : 0.0;
        d = std::min(d, std::hypot(px - ax - ex * t, py - ay - ey * t));
        // Toggles for each edge crossed to the right of the point. Comparing with <= at both ends
        // counts a corner at exactly this height once, and skips horizontal edges, so ey is never
        // 0 in the division.
        if ((ay <= py) != (by <= py) && px < ax + (py - ay) * ex / ey) inside = !inside;
    }
    // A centre 0.2 inside gives 0.5 + 0.2 = 0.7, and 0.2 outside gives 0.3; from half a pixel on,
    // the result is 1 or 0.
    return std::clamp(0.5 - (inside ? -d : d), 0.0, 1.0);
}

TEST(SpriteCanvasTest, PolygonsCoverEachPixelByItsDistanceToTheOutline) {
    std::vector<Vec2> star;
    for (int i = 0; i < 32; ++i) {
        // Corners alternate between radius 37 and 22, making 16 tips. The first angle is -π/2,
        // which puts the first tip at the top, at (40, 3), still on the canvas.
        const float a = -1.5707963f + float(i) * 3.14159265f / 16, r = i % 2 ? 22.f : 37.f;
        star.push_back({40 + std::cos(a) * r, 40 + std::sin(a) * r});
    }
    // For the strip thinner than a pixel, the centres of row 30 lie at 30.5, 0.25 inside both long
    // sides, so the expected alpha is 0.75 although the strip is only 0.5 high.
    const std::vector<std::vector<Vec2>> cases = {
        star,
        {{4, 20}, {60, 20}, {60, 62}, {4, 62}, {24, 41}},        // a ribbon tail with its notch
        {{10, 10}, {10, 10}, {70, 12}, {40, 70}},                // a repeated corner
        {{5, 30.25f}, {75, 30.25f}, {75, 30.75f}, {5, 30.75f}},  // thinner than a pixel
        {{-20, -10}, {50, 5}, {95, 60}, {30, 90}},               // partly off the canvas
        {{10, 70}, {40, 10}, {70, 70}, {40, 40}},                // concave arrowhead
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "polygon " << k);
        SpriteCanvas c(80, 80);
        c.FillPolygon(cases[k], {1, 1, 1, 1});
        int worst = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const double want = PolygonCoverage(x + 0.5, y + 0.5, cases[k]);
                // The small tolerance allows for float against double. Misses are counted, so a
                // bad polygon gives one failure instead of up to 6400.
                if (std::fabs(c.PixelAt(x, y).a - want) > 1e-3) ++worst;
            }
        EXPECT_EQ(worst, 0) << "pixels off";
    }
}

TEST(SpriteCanvasTest, BlendingKeepsStraightAlpha) {
    SpriteCanvas c(4, 4);
    c.FillRoundedRect(0, 0, 4, 4, 0, {1, 0, 0, 0.5f});
    Color p = c.PixelAt(1, 1);
    EXPECT_FLOAT_EQ(p.r, 1);  // not darkened by its own alpha
    EXPECT_FLOAT_EQ(p.a, 0.5f);
    c.FillRoundedRect(0, 0, 4, 4, 0, {0, 0, 1, 0.5f});
    p = c.PixelAt(1, 1);
    // Source over destination: alpha is 0.5 + 0.5 × (1 - 0.5) = 0.75, and the colours are divided
    // by it again, so blue is 0.5 / 0.75 and red 0.25 / 0.75.
    EXPECT_NEAR(p.a, 0.75f, 1e-5);
    EXPECT_NEAR(p.b, 2.f / 3.f, 1e-5);  // 0.5 of blue over 0.25 of red
    EXPECT_NEAR(p.r, 1.f / 3.f, 1e-5);
}

TEST(SpriteCanvasTest, RowsStartAtTheTop) {
    SpriteCanvas c(8, 8);
    // Covers y from 0 to 2, so row 0 is full and row 7 empty; a vertically flipped sprite would
    // swap the two.
    c.FillRoundedRect(0, 0, 8, 2, 0, Color::White());
    const SpritePtr s = c.ToSprite();
    EXPECT_EQ(AlphaAt(s, 4, 0), 1.f);
    EXPECT_EQ(AlphaAt(s, 4, 7), 0.f);
}

TEST(SpriteCanvasTest, BevelIsLightTopLeftAndDarkBottomRight) {
    const Color base{0.2f, 0.5f, 0.8f, 1};
    const SpritePtr s = SpriteCanvas::BevelTile(64, base);
    auto lum = [&](int x, int y) {
        const uint8_t* p = &s->rgba[(size_t(y) * 64 + size_t(x)) * 4];
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    // The rims are compared with a pixel of the flat face, so the test fixes the direction of the
    // light and not its strength.
    const int face = lum(32, 44);
    EXPECT_GT(lum(3, 40), face);                                 // left rim
    EXPECT_GT(lum(32, 3), face);                                 // top rim
    EXPECT_LT(lum(60, 40), face);                                // right rim
    EXPECT_LT(lum(32, 60), face);                                // bottom rim
    EXPECT_NEAR(s->rgba[(44 * 64 + 32) * 4 + 2], 0.8 * 255, 3);  // the face keeps the base colour
}

TEST(SpriteCanvasTest, SlicedRoundedRectKeepsCornersInBorders) {
    const SpritePtr s = SpriteCanvas::RoundedRect(40, 30, 8, Color::White());
    EXPECT_TRUE(s->HasBorder());
    // The border has to hold the whole corner radius, while opposite borders together must leave a
    // middle part that can stretch.
    EXPECT_GE(s->borderL, 8);
    EXPECT_LT(s->borderL + s->borderR, 40);
    EXPECT_LT(s->borderB + s->borderT, 30);
    EXPECT_FALSE(SpriteCanvas::RoundedRect(40, 30, 8, Color::White(), false)->HasBorder());

    const SpritePtr white = SpriteCanvas::White();
    for (uint8_t v : white->rgba) EXPECT_EQ(v, 255);
}

TEST(SpriteCanvasTest, IconsAreDistinctTintedDrawingsAndUnknownNamesFallBack) {
    const SpritePtr unknown = SpriteCanvas::Icon("no_such_icon", 48, Color::White());
    int unknownCover = 0;
    // Counts pixels more than half opaque; over 576 of the 2304 are needed, a quarter of the icon.
    for (size_t i = 3; i < unknown->rgba.size(); i += 4) unknownCover += unknown->rgba[i] > 128;
    EXPECT_GT(unknownCover, 48 * 48 / 4) << "an unknown name still shows a tile";

    const char* names[] = {"close",      "back",        "settings", "gear",       "sound",   "music",
                           "play",       "pause",       "home",     "coin",       "block",   "gift",
                           "star",       "check",       "lock",     "video",      "trophy",  "info",
                           "arrow_left", "arrow_right", "arrow_up", "arrow_down", "refresh", "plus"};
    std::vector<std::vector<uint8_t>> seen;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const SpritePtr s = SpriteCanvas::Icon(name, 48, {0, 1, 0, 1});
        ASSERT_EQ(s->width, 48);
        int cover = 0;
        for (size_t i = 0; i < s->rgba.size(); i += 4) {
            // The colour bytes of a fully clear pixel are not seen, so only visible pixels have to
            // carry the tint.
            if (s->rgba[i + 3] == 0) continue;
            ++cover;
            EXPECT_EQ(s->rgba[i], 0);  // tinted green
            EXPECT_EQ(s->rgba[i + 2], 0);
        }
        EXPECT_GT(cover, 48 * 48 / 20);
        EXPECT_NE(s->rgba, unknown->rgba);
        // Left out of both the comparison and the list, as its drawing may equal that of
        // "settings", which comes before it.
        if (std::string(name) != "gear") {  // the one alias of "settings"
            for (const auto& other : seen) EXPECT_NE(s->rgba, other);
            seen.push_back(s->rgba);
        }
    }
}

TEST(SpriteCanvasReadyMade, TheSameArgumentsShareOneDrawingWhileItIsHeld) {
    auto a = engine::SpriteCanvas::RoundedRect(64, 64, 20, engine::Color::Hex(0x336699));
    auto b = engine::SpriteCanvas::RoundedRect(64, 64, 20, engine::Color::Hex(0x336699));
    // Compares the pointers, so this asks for one shared object and not merely equal pixels.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, engine::SpriteCanvas::RoundedRect(64, 64, 20, engine::Color::Hex(0x336699), false));
    EXPECT_NE(a, engine::SpriteCanvas::RoundedRect(64, 64, 21, engine::Color::Hex(0x336699)));
    EXPECT_NE(engine::SpriteCanvas::Icon("close", 48, engine::Color::White()),
              engine::SpriteCanvas::Icon("home", 48, engine::Color::White()));
    // nobody holds it any more: it is freed, and the next request draws it again
    const uint64_t id = a->id;
    a.reset();
    b.reset();
    auto c = engine::SpriteCanvas::RoundedRect(64, 64, 20, engine::Color::Hex(0x336699));
    EXPECT_NE(c->id, id);
}
