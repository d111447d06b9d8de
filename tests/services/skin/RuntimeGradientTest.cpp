/*
 * Checks gradient textures pixel by pixel against colours worked out by hand. Each gradient turns
 * a pixel into a place between 0 and 1, with the first and last pixel of a row exactly at the
 * ends, and blends its colours there. The helpers turn colours into bytes and read pixels from the
 * bottom up, as the gradients count them. The last tests attach a gradient to an image and check
 * that the drawn texture becomes its sprite.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "services/skin/ColorGradient.h"
#include "services/skin/GTLinearGradient.h"
#include "services/skin/GTQuadGradient.h"
#include "services/skin/GTRadialGradient.h"
#include "services/skin/RuntimeGradient.h"

namespace {

using engine::Color;
using KQ::ColorGradient;
using KQ::GTLinearGradient;
using KQ::GTQuadGradient;
using KQ::GTRadialGradient;

using Rgba = std::array<int, 4>;

// Clamps each channel to 0..1, then rounds to the nearest byte: 0.5 gives 127.5 and so 128.
Rgba Bytes(Color c) {
    auto b = [](float v) { return int(std::lround(engine::Clamp01(v) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Pixel (i, j) with j counted from the bottom row.
Rgba Pixel(const engine::Sprite& s, int i, int j) {
    // Rows are stored from the top, so j is flipped. In a 5 × 3 texture, pixel (0, 0) starts at
    // byte (2 * 5 + 0) * 4 = 40.
    const size_t at = (size_t(s.height - 1 - j) * size_t(s.width) + size_t(i)) * 4;
    return {s.rgba[at], s.rgba[at + 1], s.rgba[at + 2], s.rgba[at + 3]};
}

// The default tolerance of one step allows for rounding in the blend. Pass 0 where a colour has to
// be exact.
void ExpectNear(const Rgba& got, const Rgba& want, int tolerance = 1) {
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "channel " << k;
}

// The corners differ in alpha too, so a blend that ignored alpha or swapped two corners would
// show.
const Color kTL{1, 0, 0, 1}, kTR{0, 1, 0, 1}, kBL{0, 0, 1, 0.5f}, kBR{1, 1, 0, 0};

TEST(GTQuadGradientTest, CornersAreExactAndTheMiddleBlendsAllFour) {
    // Odd sizes give the texture a true middle pixel, (2, 1). Its red is (1 + 0 + 0 + 1) / 4 = 0.5
    // and its alpha (1 + 1 + 0.5 + 0) / 4 = 0.625.
    const GTQuadGradient quad({kTL, kTR, kBL, kBR}, {5, 3});
    const auto tex = quad.GenerateTexture();
    ASSERT_EQ(tex->width, 5);
    ASSERT_EQ(tex->height, 3);
    struct Case {
        int i, j;
        Color want;
        int tolerance;
    };
    const Case cases[] = {
        {0, 0, kBL, 0},
        {4, 0, kBR, 0},
        {0, 2, kTL, 0},
        {4, 2, kTR, 0},                               // exact
        {2, 1, Color{0.5f, 0.5f, 0.25f, 0.625f}, 1},  // average of the four
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pixel " << c.i << "," << c.j);
        ExpectNear(Pixel(*tex, c.i, c.j), Bytes(c.want), c.tolerance);
    }
    // rows are stored top first: pixel (0, 0) is the first pixel of the last stored row
    const size_t lastRow = size_t(2 * 5 * 4);
    // Reads the bytes directly, so the row order is checked without relying on the flip in Pixel.
    EXPECT_EQ(
        (Rgba{tex->rgba[lastRow], tex->rgba[lastRow + 1], tex->rgba[lastRow + 2], tex->rgba[lastRow + 3]}),
        Bytes(kBL));
}

TEST(GTLinearGradientTest, AngleTurnsTheRampAcrossTheTexture) {
    const ColorGradient ramp = ColorGradient::TwoColor(Color{0, 0, 0, 1}, Color{1, 1, 1, 1});
    struct Case {
        float angle;
        std::function<float(float, float)> place;
        const char* what;
    };
    // The angle turns clockwise from upwards: 0 runs up, 90 to the right, 180 down and 270 to the
    // left.
    const Case cases[] = {
        {90, [](float u, float) { return u; }, "left to right, along u only"},
        {0, [](float, float v) { return v; }, "bottom to top, along v only"},
        {270, [](float u, float) { return 1 - u; }, "right to left"},
        {180, [](float, float v) { return 1 - v; }, "top to bottom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GTLinearGradient lin(ramp, c.angle, {6, 4});
        const auto tex = lin.GenerateTexture();
        // Six pixels across give u in steps of 1/5 and four up give v in steps of 1/3, so both
        // reach 0 and 1 exactly.
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 6; ++i)
                ExpectNear(Pixel(*tex, i, j), Bytes(ramp.Evaluate(c.place(i / 5.f, j / 3.f))));
    }
}

TEST(GTLinearGradientTest, UsesItsColourAndAlphaKeys) {
    // keys out of order on purpose
    const ColorGradient ramp({{Color{0, 0, 1}, 1}, {Color{1, 0, 0}, 0}, {Color{0, 1, 0}, 0.5f}},
                             {{0.2f, 0.25f}, {1, 0.75f}});
    // Five pixels in one row put u at 0, 0.25, 0.5, 0.75 and 1, right on the keys and halfway
    // between them. Alpha has keys of its own, 0.2 at 0.25 and 1 at 0.75, which gives 0.6 at 0.5.
    const GTLinearGradient lin(ramp, 90, {5, 1});
    const auto tex = lin.GenerateTexture();
    const Rgba want[] = {
        Bytes({1, 0, 0, 0.2f}),        // u = 0, before the first alpha key
        Bytes({0.5f, 0.5f, 0, 0.2f}),  // u = 0.25, halfway red → green, on the first alpha key
        Bytes({0, 1, 0, 0.6f}),        // u = 0.5, on the green key, alpha halfway
        Bytes({0, 0.5f, 0.5f, 1}),     // u = 0.75
        Bytes({0, 0, 1, 1}),           // u = 1
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(Pixel(*tex, i, 0), want[i]);
    }
}

// Places before the first key or after the last take that key's colour, even at 2, outside the
// range. A single alpha key holds everywhere.
TEST(ColorGradientTest, HoldsTheEndKeysAndDefaultsToOpaqueWhite) {
    const ColorGradient ramp({{Color{1, 0, 0}, 0.25f}, {Color{0, 0, 1}, 0.75f}}, {{0.5f, 0.5f}});
    ExpectNear(Bytes(ramp.Evaluate(0)), Bytes({1, 0, 0, 0.5f}));
    ExpectNear(Bytes(ramp.Evaluate(0.5f)), Bytes({0.5f, 0, 0.5f, 0.5f}));
    ExpectNear(Bytes(ramp.Evaluate(2)), Bytes({0, 0, 1, 0.5f}));
    ExpectNear(Bytes(ColorGradient().Evaluate(0.3f)), Bytes(Color::White()));
}

TEST(GTRadialGradientTest, InnerAtTheAnchorOuterFromDistanceTimesScale) {
    const Color inner{1, 1, 1, 1}, outer{0, 0, 0, 0};
    struct Case {
        int w, h;
        float scale;
        int i, j;
        float t;
        const char* what;
    };
    // t is the distance from the centre times the scale, held to at most 1. The far corner is
    // √(0.5² + 0.5²) ≈ 0.707 away, and a scale of 1.5 makes that 1.06, hence 1. At 9 × 5 the u
    // offset of 0.5 is stretched by 1.8 to 0.9.
    const Case cases[] = {
        {5, 5, 1, 2, 2, 0, "centre is the inner colour"},
        {5, 5, 1.5f, 0, 0, 1, "far corner is the outer colour once scaled past it"},
        {5, 5, 1, 4, 4, 0.70710678f, "corner without enough scale is in between"},
        {5, 5, 2, 4, 2, 1, "edge midpoint at scale 2"},
        {9, 5, 1, 8, 2, 0.9f, "u is stretched by width ÷ height"},
        {9, 5, 1, 4, 4, 0.5f, "v is not stretched"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Anchor keeps its default, and the cases depend on that being the centre.
        GTRadialGradient::Settings s;
        s.Inner = inner;
        s.Outer = outer;
        s.Scale = c.scale;
        const auto tex = GTRadialGradient(s, {float(c.w), float(c.h)}).GenerateTexture();
        ExpectNear(Pixel(*tex, c.i, c.j), Bytes(engine::Lerp(inner, outer, c.t)));
    }
}

TEST(GTRadialGradientTest, HsvBlendsRoundTheColourWheel) {
    GTRadialGradient::Settings s;
    s.Inner = Color{1, 0, 0, 1};
    s.Outer = Color{0, 0, 1, 1};
    // With the anchor in the corner, pixel (2, 0) of five lies at distance 0.5, halfway between
    // the colours.
    s.Anchor = {0, 0};
    const GTRadialGradient rgb(s, {5, 5});
    ExpectNear(Pixel(*rgb.GenerateTexture(), 2, 0), Bytes({0.5f, 0, 0.5f, 1}));
    s.UseHSV = true;
    const GTRadialGradient hsv(s, {5, 5});
    const auto tex = hsv.GenerateTexture();
    ExpectNear(Pixel(*tex, 0, 0), Bytes(s.Inner));
    // Red is at hue 0 and blue at 240 degrees. The short way runs back from 360 to 240, and its
    // middle, 300, is magenta.
    ExpectNear(Pixel(*tex, 2, 0), Bytes({1, 0, 1, 1}));  // red → blue the short way is via magenta
}

class RuntimeGradientTest : public ::testing::Test {
  protected:
    engine::Image image{"Bg", engine::SpriteCanvas::White()};
    // The fractional size of 4.7 × 3.2 is deliberate, as the texture has to come out as 4 × 3. The
    // source is shared, so several components can draw from it.
    std::shared_ptr<GTQuadGradient> quad =
        std::make_shared<GTQuadGradient>(GTQuadGradient::Vertical(kTL, kBL, {4.7f, 3.2f}));
};

TEST_F(RuntimeGradientTest, GivesItsImageTheDrawnTexture) {
    // No image is set here, so the component has to find the one it is a child of.
    auto* rg = image.AddChild<KQ::RuntimeGradient>();
    rg->source = quad;
    rg->PreInit();
    ASSERT_NE(rg->Texture(), nullptr);
    EXPECT_EQ(image.GetSprite(), rg->Texture());
    EXPECT_EQ(image.GetSprite()->width, 4);  // whole pixels
    EXPECT_EQ(image.GetSprite()->height, 3);
    // The gradient is vertical, so a whole row has one colour and any pixel of the top row equals
    // kTL.
    ExpectNear(Pixel(*image.GetSprite(), 3, 2), Bytes(kTL), 0);
    ExpectNear(Pixel(*image.GetSprite(), 0, 0), Bytes(kBL), 0);

    engine::Image other;
    KQ::RuntimeGradient pointed;
    // Has no parent, so the image can be found only through this pointer.
    pointed.image = &other;
    pointed.source = quad;
    pointed.PreInit();
    EXPECT_EQ(other.GetSprite(), pointed.Texture());
}

TEST_F(RuntimeGradientTest, WithoutElementOrSourceNothingHappens) {
    // Kept to compare pointers afterwards: the image must still hold this very sprite.
    const engine::SpritePtr before = image.GetSprite();
    auto* noSource = image.AddChild<KQ::RuntimeGradient>();
    noSource->PreInit();
    EXPECT_EQ(image.GetSprite(), before);
    EXPECT_EQ(noSource->Texture(), nullptr);

    engine::Node plain("NotAnImage");
    auto* noElement = plain.AddChild<KQ::RuntimeGradient>();
    // Has a source but neither a parent image nor an image pointer, so no texture may be made at
    // all.
    noElement->source = quad;
    noElement->PreInit();
    EXPECT_EQ(noElement->Texture(), nullptr);
    EXPECT_EQ(image.GetSprite(), before);
}

}  // namespace
