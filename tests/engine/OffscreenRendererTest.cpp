#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "engine/SpriteCanvas.h"
#include "engine/headless/OffscreenRenderer.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;
using engine::headless::OffscreenRenderer;

namespace {

const Color kRed{1, 0, 0, 1};

// The corners run counter-clockwise from the bottom left. v is 1 along the bottom and 0 along the
// top, so sprite row 0 ends up on the upper edge. With the default white sprite the pixels show
// the plain colour c.
void AddRect(DrawList& list, float x0, float y0, float x1, float y1, Color c,
             const SpritePtr& s = SpriteCanvas::White()) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(s, corners, uvs, c);
}

// The margins leave room for 8-bit rounding: 0.95 of 255 is about 242 and 0.05 is about 13. Alpha
// is not looked at.
bool IsRed(const Color& c) {
    return c.r > 0.95f && c.g < 0.05f && c.b < 0.05f;
}
bool IsBlack(const Color& c) {
    return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f;
}

// gtest builds a new fixture for each test, so no picture, clip or cached texture carries over. A
// failed assertion in SetUp skips the test body. Width and height differ, so mixing up the axes
// shows.
class OffscreenRendererTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(r.Ok()) << r.Error(); }
    OffscreenRenderer r{64, 48};
};

}  // namespace

TEST_F(OffscreenRendererTest, QuadLandsWhereItShouldWithYUp) {
    DrawList list;
    AddRect(list, 10, 5, 30, 20, kRed);
    r.Render(list);
    // The quad covers y 5 to 20. Drawn upside down it would fill rows 28 to 42 instead, and this
    // probe would be black.
    EXPECT_TRUE(IsRed(r.GetPixel(20, 10)));
    // The bottom left pixel has its centre at (10.5, 5.5), just inside the quad.
    EXPECT_TRUE(IsRed(r.GetPixel(10, 5)));
    EXPECT_TRUE(IsBlack(r.GetPixel(20, 25)));
    EXPECT_TRUE(IsBlack(r.GetPixel(5, 10)));
    EXPECT_TRUE(IsBlack(r.GetPixel(31, 10)));
    // the surface itself holds rows top first: y up 10 is row 48 - 1 - 10
    const auto* row =
        static_cast<const uint8_t*>(r.Surface()->pixels) + size_t(37) * size_t(r.Surface()->pitch);
    // Four bytes per pixel with red first, so column 20 starts at byte 80.
    EXPECT_EQ(row[20 * 4], 255);
    const auto* top =
        static_cast<const uint8_t*>(r.Surface()->pixels) + size_t(10) * size_t(r.Surface()->pitch);
    // Row 10 from the top is y up 37, well above the quad, which ends at 20.
    EXPECT_EQ(top[20 * 4], 0);
}

TEST_F(OffscreenRendererTest, SpriteTopIsDrawnAtTheTop) {
    SpriteCanvas cv(8, 8);
    cv.FillRoundedRect(0, 0, 8, 4, 0, kRed);               // top half red
    cv.FillRoundedRect(0, 4, 8, 4, 0, Color{0, 0, 1, 1});  // bottom half blue
    const SpritePtr s = cv.ToSprite();
    DrawList list;
    AddRect(list, 0, 0, 64, 48, Color::White(), s);
    r.Render(list);
    // The 8 texel rows stretch over 48 pixels, so the colours meet at y 24. Both probes stay far
    // from that seam.
    EXPECT_TRUE(IsRed(r.GetPixel(32, 40)));
    const Color low = r.GetPixel(32, 5);
    EXPECT_GT(low.b, 0.95f);
    EXPECT_LT(low.r, 0.05f);
}

// A clip is x, y, width, height. Nested clips intersect, and each PopClip brings back the one
// before it.
TEST_F(OffscreenRendererTest, ClipsCutAndNestAndPop) {
    DrawList list;
    list.PushClip({0, 0, 20, 48});
    AddRect(list, 10, 5, 30, 20, kRed);
    list.PushClip({40, 0, 10, 48});  // no overlap with the outer clip: nothing drawn inside
    AddRect(list, 0, 0, 64, 48, Color::White());
    list.PopClip();
    list.PopClip();
    // Lies wholly outside the first clip, so it shows only if both pops took effect.
    AddRect(list, 40, 30, 50, 40, kRed);
    r.Render(list);
    EXPECT_TRUE(IsRed(r.GetPixel(15, 10)));
    // Inside the quad (x 10 to 30) but past the clip's right edge at 20.
    EXPECT_TRUE(IsBlack(r.GetPixel(25, 10)));
    // Would be white if the inner clip, x 40 to 50, replaced the outer one instead of being cut by
    // it.
    EXPECT_TRUE(IsBlack(r.GetPixel(45, 10)));
    EXPECT_TRUE(IsRed(r.GetPixel(45, 35)));

    // the clip is y up as well: only the lower strip survives
    DrawList lower;
    lower.PushClip({0, 0, 64, 10});
    AddRect(lower, 0, 0, 64, 48, kRed);
    lower.PopClip();
    r.Render(lower);
    // The clip keeps y 0 to 10. Read as y down it would keep the top ten rows, and this pixel
    // would be black.
    EXPECT_TRUE(IsRed(r.GetPixel(30, 5)));
    EXPECT_TRUE(IsBlack(r.GetPixel(30, 15)));
}

TEST(OffscreenRendererTextTest, TextDrawsWithItsTransform) {
    OffscreenRenderer r(200, 200);
    ASSERT_TRUE(r.Ok()) << r.Error();
    // Draws the text turned by the given degrees and returns the width and height of the box
    // around its lit pixels, as last index minus first.
    auto bounds = [&](float rotation) {
        DrawCommand t;
        t.text = "Hello Blocks";
        t.fontSize = 20;
        t.color = {0, 1, 0, 1};
        // Centred on the origin, so the transform turns the text about its middle. Moved to (100,
        // 100) it spans 0 to 200 and fits the picture both lying and standing.
        t.rect = {-100, -20, 200, 40};
        t.transform = Affine2D::TRS({100, 100}, rotation, {1, 1});
        DrawList list;
        list.AddText(t);
        r.Render(list);
        // The limits start outside the picture and reversed, so the first lit pixel sets all four.
        // With nothing lit they stay reversed, which the check on lit reports.
        int x0 = 999, x1 = -1, y0 = 999, y1 = -1, lit = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const Color c = r.GetPixel(x, y);
                // Skips the faint smoothed rims of the glyphs, which would widen the box by an
                // amount that depends on the angle.
                if (c.g < 0.5f) continue;
                EXPECT_LT(c.r, 0.05f);
                ++lit;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        EXPECT_GT(lit, 100);
        return std::make_pair(x1 - x0, y1 - y0);
    };
    const auto [w, h] = bounds(0);
    EXPECT_GT(w, 3 * h);
    EXPECT_LT(w, 200);
    const auto [rw, rh] = bounds(90);
    // A quarter turn swaps the two sides. The 3 pixels of slack on the length allow for glyph
    // edges that fall differently on the pixel grid.
    EXPECT_GT(rh, 3 * rw);
    EXPECT_NEAR(rh, w, 3);
}

// The fixture's renderer is alive throughout, and Current() then measures with real glyph widths.
TEST_F(OffscreenRendererTest, RealMeasurerWhileARendererLives) {
    const Vec2 wide = TextMeasurer::Current().Measure("WWWW", 20, false);
    const Vec2 thin = TextMeasurer::Current().Measure("iiii", 20, false);
    EXPECT_GT(wide.x, 2 * thin.x);  // the estimate would give them the same width
    const Vec2 two = TextMeasurer::Current().Measure("WWWW\nW", 20, false);
    // The width of a text with several lines is that of its widest line; the height grows with the
    // number of lines.
    EXPECT_EQ(two.x, wide.x);
    EXPECT_GT(two.y, 1.5f * wide.y);
}

TEST_F(OffscreenRendererTest, SpriteTexturesGoWithTheirSprites) {
    {
        DrawList list;
        // Only s and the commands in the list hold this circle, so leaving the block lets go of
        // it.
        SpritePtr s = SpriteCanvas::Circle(16, kRed);
        AddRect(list, 0, 0, 16, 16, Color::White(), s);
        AddRect(list, 20, 0, 36, 16, Color::White(), SpriteCanvas::White());
        AddRect(list, 40, 0, 56, 16, Color::White(), s);
        r.Render(list);
        r.Render(list);
        // Three quads drawn twice use two different sprites, so the cache must neither add an
        // entry per quad nor one per frame.
        EXPECT_EQ(r.Rasteriser().CachedSpriteTextures(), 2u);
    }
    DrawList empty;
    // The count is read after one more Render, and an empty list is enough for the circle's
    // texture to be gone.
    r.Render(empty);
    EXPECT_EQ(r.Rasteriser().CachedSpriteTextures(), 1u);  // only White() is still held
}

TEST_F(OffscreenRendererTest, SavePngWritesAReadableImage) {
    DrawList list;
    AddRect(list, 10, 5, 30, 20, kRed);
    r.Render(list);
    const auto path = std::filesystem::path(testing::TempDir()) / "offscreen_test.png";
    ASSERT_TRUE(r.SavePng(path.string()));
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // IMG_Load picks a pixel format to suit the file. RGBA32 fixes the byte order as red, green,
    // blue, alpha, which the offsets below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The converted surface has its own pixels, so the loaded one can go before the conversion is
    // even checked.
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 48);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(px[size_t(37) * size_t(rgba->pitch) + 20 * 4], 255);  // the red quad, row 48 - 1 - 10
    // Row 5 from the top is y up 42, above the quad.
    EXPECT_EQ(px[size_t(5) * size_t(rgba->pitch) + 20 * 4], 0);
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
    // A file that can't be written is reported through the return value.
    EXPECT_FALSE(r.SavePng("/nonexistent-dir/x.png"));
}

TEST_F(OffscreenRendererTest, RotatedAndTranslucentQuadsCoverOnce) {
    DrawList list;
    const Affine2D m = Affine2D::TRS({32, 24}, 45, {1, 1});
    // Turned by 45 degrees, the half side of 10 becomes a reach of about 14.1 along each axis. A
    // point lies inside when its x and y distances from the centre add up to less than that; pixel
    // (24, 16) has 7.5 + 7.5 = 15 and is outside.
    const Vec2 corners[4] = {m.Apply({-10, -10}), m.Apply({10, -10}), m.Apply({10, 10}), m.Apply({-10, 10})};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(SpriteCanvas::White(), corners, uvs, {1, 0, 0, 0.5f});
    r.Render(list);
    const Color centre = r.GetPixel(32, 24);
    // Half opaque red over black gives 0.5. A pixel blended twice would read 0.5 + 0.5 * 0.5 =
    // 0.75.
    EXPECT_NEAR(centre.r, 0.5f, 0.02f);
    EXPECT_TRUE(IsBlack(r.GetPixel(24, 16)));        // a corner of the unrotated square: outside the diamond
    EXPECT_NEAR(r.GetPixel(32, 36).r, 0.5f, 0.02f);  // the top tip reaches 14 px up
    // the two triangles meet along a diagonal without a darker (twice blended) seam
    for (int d = -6; d <= 6; ++d) EXPECT_NEAR(r.GetPixel(32 + d, 24).r, 0.5f, 0.02f) << d;
    // After the turn one diagonal of the quad lies flat and the other upright, so checking a row
    // and a column finds the seam whichever way the quad is split.
    for (int d = -6; d <= 6; ++d) EXPECT_NEAR(r.GetPixel(32, 24 + d).r, 0.5f, 0.02f) << d;
}

namespace {

// A sprite whose texel (x, y) is rgba(x, y), row 0 at the top.
template <class F>
SpritePtr MakeSprite(int w, int h, F rgba) {
    auto s = std::make_shared<Sprite>();
    s->width = w;
    s->height = h;
    s->rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::array<uint8_t, 4> p = rgba(x, y);
            // Rows are packed without padding: texel (2, 1) of an 8 wide sprite starts at byte (1
            // * 8 + 2) * 4 = 40.
            std::copy(p.begin(), p.end(), s->rgba.begin() + (size_t(y) * size_t(w) + size_t(x)) * 4);
        }
    return s;
}

// A square of side `size` around `centre`, turned by `degrees`, showing the whole sprite.
void AddSquare(DrawList& list, const SpritePtr& s, Vec2 centre, float size, float degrees, Color tint) {
    const Affine2D m = Affine2D::TRS(centre, degrees, {1, 1});
    const float h = size / 2;
    // Built around the origin and moved afterwards, so the turn leaves the centre in place. Corner
    // order and uvs match AddRect, and the sprite's top turns with the square.
    const Vec2 corners[4] = {m.Apply({-h, -h}), m.Apply({h, -h}), m.Apply({h, h}), m.Apply({-h, h})};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(s, corners, uvs, tint);
}

}  // namespace

// Upright quads take a row-at-a-time path, turned ones a general one: well inside each texel
// both must show that texel, untinted (copied) and tinted alike.
TEST(OffscreenRendererPathsTest, UprightAndSlightlyTurnedQuadsSampleTheSameTexels) {
    OffscreenRenderer r(64, 64);
    ASSERT_TRUE(r.Ok()) << r.Error();
    // Red tells the column and green the row, so a wrong texel shows which way it is off. The
    // largest value is 7 * 32 + 7 = 231 and fits a byte.
    const SpritePtr s = MakeSprite(8, 8, [](int x, int y) {
        return std::array<uint8_t, 4>{uint8_t(x * 32 + 7), uint8_t(y * 32 + 7), uint8_t((x + y) * 16), 255};
    });
    for (const Color tint : {Color::White(), Color{1, 0.5f, 0.25f, 0.6f}}) {
        uint8_t upright[8][8][4], turned[8][8][4];
        // At 0.3 degrees the outermost texel centres, about 40 pixels from the middle, move by
        // only 0.2 pixels. The texel's edge is 4 pixels away, so both angles must hit the same
        // texel.
        for (const float degrees : {0.f, 0.3f}) {
            DrawList list;
            AddSquare(list, s, {32, 32}, 64, degrees, tint);  // 8 pixels per texel
            r.Render(list);
            for (int ty = 0; ty < 8; ++ty)
                for (int tx = 0; tx < 8; ++tx)  // texel centres; sprite row 0 is the top (y up 60)
                    r.GetPixelRgba(tx * 8 + 4, 60 - ty * 8, degrees == 0 ? upright[ty][tx] : turned[ty][tx]);
        }
        for (int ty = 0; ty < 8; ++ty)
            for (int tx = 0; tx < 8; ++tx) {
                // Compared without tolerance, so the two paths must also round alike.
                for (int c = 0; c < 4; ++c)
                    EXPECT_EQ(upright[ty][tx][c], turned[ty][tx][c]) << tx << "," << ty << " channel " << c;
                // Only the white tint leaves the texel bytes unchanged, so only there can they be
                // compared with the sprite's own values.
                if (tint == Color::White()) {
                    EXPECT_EQ(upright[ty][tx][0], tx * 32 + 7);
                    EXPECT_EQ(upright[ty][tx][1], ty * 32 + 7);
                }
            }
    }
}

// Straight-alpha sprite texel, tinted and faded by the vertex colour, over the clear colour:
// out = texel * tint * a + clear * (1 - a), a = texel alpha * tint alpha; alpha = a + clear.a (1 - a).
TEST(OffscreenRendererPathsTest, TintsAndTranslucencyBlendLikeStraightAlpha) {
    struct Case {
        std::array<uint8_t, 4> texel;
        Color tint, clear;
    };
    const Case cases[] = {
        {{200, 100, 50, 255}, {1, 1, 1, 0.7f}, {0.2f, 0.4f, 0.6f, 1}},      // faded
        {{200, 100, 50, 255}, {1, 0.5f, 0.25f, 1}, {0.2f, 0.4f, 0.6f, 1}},  // coloured, opaque
        {{240, 180, 60, 128}, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 1}},         // translucent texel
        {{240, 180, 60, 128}, {0.3f, 0.9f, 0.6f, 0.5f}, {0.9f, 0.1f, 0.5f, 1}},
        {{255, 255, 255, 255}, {0, 1, 0, 0.5f}, {0, 0, 0, 0}},   // onto a clear target
        {{10, 20, 30, 0}, {1, 1, 1, 1}, {0.2f, 0.4f, 0.6f, 1}},  // fully clear texel
    };
    OffscreenRenderer r(40, 40);
    ASSERT_TRUE(r.Ok()) << r.Error();
    for (const Case& c : cases)
        for (const float degrees : {0.f, 20.f}) {
            // All texels are alike, so the sampling position has no influence and only the
            // blending is measured.
            const SpritePtr s = MakeSprite(4, 4, [&](int, int) { return c.texel; });
            r.SetClearColor(c.clear);
            DrawList list;
            // Upright, the square runs from 8.7 to 31.3 and covers the pixel centres 9.5 to 30.5.
            // That is 22 per row, which leaves a rest of two when pixels are handled in fours.
            AddSquare(list, s, {20, 20}, 22.6f, degrees, c.tint);  // spans of 4n + 2 pixels
            r.Render(list);
            // In the first case a is 0.7, and red comes to 200 * 0.7 + 0.2 * 255 * 0.3 = 155.3.
            const float a = c.texel[3] / 255.f * c.tint.a;
            const float tint[3] = {c.tint.r, c.tint.g, c.tint.b},
                        clear[3] = {c.clear.r, c.clear.g, c.clear.b};
            uint8_t centre[4];
            r.GetPixelRgba(20, 20, centre);
            // The colour is not divided by the resulting alpha: on the empty target, green is 255
            // * 0.5 = 127.5 beside an alpha of 127.5.
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(centre[k], (c.texel[size_t(k)] * tint[k] * a + clear[k] * 255 * (1 - a)), 2.0)
                    << "channel " << k << " texel alpha " << int(c.texel[3]) << " turned " << degrees;
            EXPECT_NEAR(centre[3], (a + c.clear.a * (1 - a)) * 255, 2.0) << "turned " << degrees;
            // every covered pixel matches, however its row is split up; the rest is clear
            uint8_t clearPx[4];
            // The corner stays free at both angles: the square reaches at most 16 pixels from its
            // centre, and this pixel is over 27 away.
            r.GetPixelRgba(0, 0, clearPx);
            int covered = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    uint8_t p[4];
                    r.GetPixelRgba(x, y, p);
                    if (std::equal(p, p + 4, centre))
                        ++covered;
                    else
                        ASSERT_TRUE(std::equal(p, p + 4, clearPx)) << x << "," << y << " turned " << degrees;
                }
            // With a at 0 the centre equals the clear colour, so every pixel counts as covered and
            // the area means nothing.
            if (a > 0) {
                // Upright, 22 * 22 = 484 pixels stand against an area of 510.76, a gap of nearly
                // 27 from whole pixels alone.
                EXPECT_NEAR(covered, 22.6 * 22.6, 30) << "turned " << degrees;
            }
        }
}

// Quads meeting exactly on pixel centres: each pixel is covered by exactly one of them.
TEST_F(OffscreenRendererTest, EdgesThroughPixelCentresCoverOnce) {
    const Color half{1, 0, 0, 0.5f};
    DrawList list;
    // The edges at 10.5 and 20.5 pass through the centres of column 10 and row 20. A gap there
    // would read 0 and an overlap 0.75.
    AddRect(list, 2, 2.5f, 10.5f, 20.5f, half);
    AddRect(list, 10.5f, 2.5f, 20, 20.5f, half);
    AddRect(list, 2, 20.5f, 20, 30, half);
    r.Render(list);
    // Starts at 3 because the lower edge at 2.5 passes through the centres of row 2, where no
    // neighbour takes the other side.
    for (int y = 3; y <= 29; ++y)
        for (int x = 2; x <= 19; ++x) ASSERT_NEAR(r.GetPixel(x, y).r, 0.5f, 0.02f) << x << "," << y;
    EXPECT_TRUE(IsBlack(r.GetPixel(20, 10)));
    EXPECT_TRUE(IsBlack(r.GetPixel(1, 10)));

    // two loose triangles sharing a diagonal that runs through pixel centres
    auto at = [&](float x, float y) { return DrawVertex{{x, y}, {0, 0}, half}; };
    DrawList tris;
    // The first triangle runs counter-clockwise and the second clockwise, so both windings have to
    // be drawn.
    tris.AddTriangles(SpriteCanvas::White(),
                      {at(0, 0), at(24, 0), at(24, 24), at(0, 0), at(0, 24), at(24, 24)});
    r.Render(tris);
    for (int y = 1; y <= 22; ++y)
        for (int x = 1; x <= 22; ++x) ASSERT_NEAR(r.GetPixel(x, y).r, 0.5f, 0.02f) << x << "," << y;
}

// Sprite coordinates past the sprite's edge repeat its edge texels.
TEST_F(OffscreenRendererTest, SpriteCoordinatesOutsideTheSpriteClampToItsEdge) {
    const SpritePtr s = MakeSprite(2, 1, [](int x, int) {
        return x == 0 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
    });
    DrawList list;
    const Vec2 corners[4] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
    // Along x, u is -1 + 3x / 40, so the sprite itself spans about x 13.3 to 26.7 and its two
    // texels meet at 20. Repeating the sprite instead of clamping would turn x 10, where u is
    // about -0.21, blue.
    const Vec2 uvs[4] = {{-1, 1}, {2, 1}, {2, 0}, {-1, 0}};  // the sprite in the middle third
    list.AddQuad(s, corners, uvs, Color::White());
    r.Render(list);
    for (const int x : {2, 10, 18}) EXPECT_TRUE(IsRed(r.GetPixel(x, 10))) << x;
    for (const int x : {22, 30, 38}) EXPECT_GT(r.GetPixel(x, 10).b, 0.95f) << x;
}

TEST_F(OffscreenRendererTest, TextLinesStayUnderTheirBytes) {
    // a counter that counts up while it pulses: a new line every frame, each at a new size
    auto frame = [&](int value, int size) {
        DrawCommand t;
        t.text = std::to_string(value);
        t.fontSize = size;
        t.color = Color::White();
        t.rect = {0, 0, 64, 48};
        DrawList list;
        list.AddText(t);
        r.Render(list);
    };
    sdl::SdlRenderer& raster = r.Rasteriser();
    const size_t budget = 64 << 10;
    raster.SetTextCacheBytes(budget);
    size_t most = 0;
    for (int i = 0; i < 400; ++i) {
        frame(1000 + i, 30 + i % 20);
        most = std::max(most, raster.CachedTextBytes());
    }
    // all within a few frames of the wall clock: only the bytes can have dropped them
    EXPECT_LE(most, budget);
    EXPECT_GT(raster.CachedTextTextures(), 1u);
    EXPECT_LT(raster.CachedTextTextures(), 400u);

    // the lines of one frame stay together even past the bytes, and are not drawn anew
    raster.SetTextCacheBytes(1);
    DrawList list;
    for (int i = 0; i < 3; ++i) {
        DrawCommand t;
        t.text = "line " + std::to_string(i);
        t.fontSize = 20;
        t.color = Color::White();
        t.rect = {0, float(i * 16), 64, 16};
        list.AddText(t);
    }
    r.Render(list);
    EXPECT_EQ(raster.CachedTextTextures(), 3u);
    r.Render(list);
    EXPECT_EQ(raster.CachedTextTextures(), 3u);
    // and they go when a frame no longer draws them
    frame(7, 20);
    EXPECT_EQ(raster.CachedTextTextures(), 1u);

    raster.ClearCaches();
    EXPECT_EQ(raster.CachedTextBytes(), 0u);
}

TEST_F(OffscreenRendererTest, OpenFacesStayFewAndKeepTheirSizes) {
    sdl::SdlFonts& fonts = sdl::SdlFonts::Get();
    fonts.CloseAll();
    auto height = [&](int size, bool bold) { return TTF_FontHeight(fonts.Font(size, bold)); };
    const int fresh40 = height(40, false), fresh40Bold = height(40, true);
    TTF_Font* kept = fonts.Font(20, false);
    ASSERT_NE(kept, nullptr);
    // text scaling up on screen: a new size every frame, both weights, while a still label
    // goes on being drawn at its one size
    for (int size = 10; size < 110; ++size) {
        ASSERT_NE(fonts.Font(size, size % 3 == 0), nullptr);
        EXPECT_LE(fonts.OpenFaces(), sdl::SdlFonts::kMaxFaces);
        EXPECT_EQ(fonts.Font(20, false), kept);
    }
    // a face that made room for another size and was asked for again has its own size
    EXPECT_EQ(height(40, false), fresh40);
    EXPECT_EQ(height(40, true), fresh40Bold);
    fonts.CloseAll();
}

TEST(OffscreenRendererTextTest, ALineCachedUnderTheOldFontIsNotDrawnAfterAFontChange) {
    // the same line ("100", a number shown in every language) drawn in the sans face, then
    // after the font files changed (the language changed): it must look as a fresh renderer
    // draws it with the new face, not as the texture cached for the old one
    const auto frame = [](OffscreenRenderer& r) {
        DrawCommand t;
        t.text = "100 Wg";
        t.fontSize = 30;
        t.color = Color::White();
        t.rect = {-90, -25, 180, 50};
        t.transform = Affine2D::TRS({100, 50}, 0, {1, 1});
        DrawList list;
        list.AddText(t);
        r.Render(list);
        std::vector<uint8_t> px;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                uint8_t c[4];
                r.GetPixelRgba(x, y, c);
                px.push_back(c[0]);
            }
        return px;
    };
    Resources::SetFontFiles({}, {});
    OffscreenRenderer shown(200, 100);
    ASSERT_TRUE(shown.Ok()) << shown.Error();
    const std::vector<uint8_t> sans = frame(shown);
    Resources::SetFontFiles("/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
    const std::vector<uint8_t> after = frame(shown);
    OffscreenRenderer fresh(200, 100);
    ASSERT_TRUE(fresh.Ok()) << fresh.Error();
    const std::vector<uint8_t> serif = frame(fresh);
    Resources::SetFontFiles({}, {});
    ASSERT_NE(sans, serif);  // the two faces differ, or the test shows nothing
    EXPECT_EQ(after, serif);
}

TEST(OffscreenRendererTextTest, ALineWithACharacterTheFontLacksIsDrawnWithTheFallback) {
    sdl::SdlFonts& fonts = sdl::SdlFonts::Get();
    Resources::SetFontFiles({}, {});
    Resources::SetFallbackFontFiles("/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
                                    "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf");
    TTF_Font* chosen = fonts.Font(30, false);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(fonts.FontFor("Deutsch", 30, false), chosen);
    TTF_Font* hangul = fonts.FontFor("한국어", 30, false);
    ASSERT_NE(hangul, nullptr);
    EXPECT_NE(hangul, chosen);
    EXPECT_TRUE(TTF_GlyphIsProvided32(hangul, 0xD55C));
    Resources::SetFallbackFontFiles({}, {});
    EXPECT_EQ(fonts.FontFor("한국어", 30, false), fonts.Font(30, false));  // no fallback: the chosen one
    fonts.CloseAll();
}
