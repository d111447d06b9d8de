/*
 * Checks the geometry an Image writes into a DrawList: the positions, sprite coordinates and
 * colours of its vertices when it is filled, sliced, transformed or merged with earlier commands.
 * The fixture's image has a white sprite, and its Draw helper renders into a fresh list, so each
 * measurement sees just the settings made before it. Measure then reduces a list to its outer
 * edges; the unfilled 100 × 50 image spans x 150..250 and y 275..325. The merging test instead
 * passes one list to several draws, because there the order of commands matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"

using namespace engine;

namespace {

// The ranges start inverted so that the first vertex sets both ends. An empty list leaves them at
// 1e9 and -1e9, which fails a comparison instead of passing as a zero-sized rectangle. The
// initialiser lists in the fill table depend on this field order.
struct Extents {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;  // positions
    float u0 = 1e9f, u1 = -1e9f, v0 = 1e9f, v1 = -1e9f;  // sprite coordinates
};

Extents Measure(const DrawList& list) {
    Extents e;
    for (const DrawCommand& c : list.Commands())
        for (const DrawVertex& v : c.vertices) {
            e.x0 = std::min(e.x0, v.pos.x);
            e.x1 = std::max(e.x1, v.pos.x);
            e.y0 = std::min(e.y0, v.pos.y);
            e.y1 = std::max(e.y1, v.pos.y);
            e.u0 = std::min(e.u0, v.uv.x);
            e.u1 = std::max(e.u1, v.uv.x);
            e.v0 = std::min(e.v0, v.uv.y);
            e.v1 = std::max(e.v1, v.uv.y);
        }
    return e;
}

// A 100 × 50 image centred on its pivot, placed at (200, 300).
class ImageTest : public testing::Test {
  protected:
    ImageTest() : image("img", SpriteCanvas::White()) { image.SetSizeDelta({100, 50}); }
    DrawList Draw(float alpha = 1) const {
        DrawList list;
        image.Draw(list, Affine2D::TRS({200, 300}, 0, {1, 1}), alpha);
        return list;
    }
    Image image;
};

struct FillCase {
    Image::FillMethod method;
    // Horizontal counts 0 from the left and 1 from the right, vertical 0 from the bottom and 1
    // from the top. Radial fills run clockwise, from the top for 0 and from the bottom for 2.
    int origin;
    float amount;
    Extents expect;  // only x0..y1 and u0..v1 as given
};

}  // namespace

TEST_F(ImageTest, FilledModesCoverTheFilledPart) {
    using M = Image::FillMethod;
    // Sprite coordinates are cut along with the positions, so the picture is cropped and not
    // squeezed: a quarter from the right keeps x 225..250 and u 0.75..1. v runs against y, so the
    // lower half, y 275..300, shows v 0.5..1.
    const FillCase cases[] = {
        {M::Horizontal, 0, 0.25f, {150, 175, 275, 325, 0, 0.25f, 0, 1}},
        {M::Horizontal, 1, 0.25f, {225, 250, 275, 325, 0.75f, 1, 0, 1}},
        {M::Vertical, 0, 0.5f, {150, 250, 275, 300, 0, 1, 0.5f, 1}},
        {M::Vertical, 1, 0.2f, {150, 250, 315, 325, 0, 1, 0, 0.2f}},
        {M::Radial360, 0, 0.25f, {200, 250, 300, 325, 0.5f, 1, 0, 0.5f}},  // top-right quarter
        {M::Radial360, 0, 0.5f, {200, 250, 275, 325, 0.5f, 1, 0, 1}},      // right half
        {M::Radial360, 2, 0.5f, {150, 200, 275, 325, 0, 0.5f, 0, 1}},      // from the bottom: left half
        {M::Radial360, 0, 1.f, {150, 250, 275, 325, 0, 1, 0, 1}},
    };
    image.SetType(Image::Type::Filled);
    for (const FillCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        const Extents e = Measure(Draw());
        EXPECT_NEAR(e.x0, c.expect.x0, 1e-3);
        EXPECT_NEAR(e.x1, c.expect.x1, 1e-3);
        EXPECT_NEAR(e.y0, c.expect.y0, 1e-3);
        EXPECT_NEAR(e.y1, c.expect.y1, 1e-3);
        EXPECT_NEAR(e.u0, c.expect.u0, 1e-3);
        EXPECT_NEAR(e.u1, c.expect.u1, 1e-3);
        EXPECT_NEAR(e.v0, c.expect.v0, 1e-3);
        EXPECT_NEAR(e.v1, c.expect.v1, 1e-3);
    }
    // An empty fill must add no command at all, not one with flat triangles.
    image.SetFillAmount(0);
    EXPECT_EQ(Draw().Size(), 0u);
}

// Extents can't tell a wedge from a full quarter: at 0.125 the outer edges are already those of
// 0.25. The area can. An eighth ends at the corner and covers 625; a true 45° sweep on this wide
// rectangle would cover only 312.5.
TEST_F(ImageTest, RadialFillAreaGrowsWithTheAmount) {
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Radial360);
    auto area = [&](float amount) {
        image.SetFillAmount(amount);
        const DrawList list = Draw();
        float sum = 0;
        for (const DrawCommand& c : list.Commands())
            for (size_t i = 0; i + 2 < c.vertices.size(); i += 3) {
                const Vec2 a = c.vertices[i].pos, b = c.vertices[i + 1].pos, d = c.vertices[i + 2].pos;
                // Half the cross product is a triangle's area, and the absolute value makes
                // winding irrelevant. Overlapping triangles would be counted twice and push the
                // sum over the expected value.
                sum += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
            }
        return sum;
    };
    EXPECT_NEAR(area(0.125f), 100 * 50 / 8.f, 1);     // to the top-right corner
    EXPECT_NEAR(area(0.375f), 100 * 50 * 0.375f, 1);  // to the bottom-right corner
    EXPECT_NEAR(area(0.5f), 100 * 50 * 0.5f, 1);
    EXPECT_NEAR(area(1.f), 100 * 50, 1);
}

TEST_F(ImageTest, SlicedKeepsBordersAtPixelSize) {
    SpriteCanvas cv(30, 30);
    cv.Clear(Color::White());
    image.SetSprite(cv.ToSprite(10, 10, 10, 10));
    image.SetType(Image::Type::Sliced);
    image.SetSizeDelta({200, 100});
    DrawList list = Draw();
    ASSERT_EQ(list.Size(), 1u);  // nine quads merged into one command
    EXPECT_EQ(list.Commands()[0].vertices.size(), 9u * 6u);
    std::set<float> xs;
    std::set<int> us;  // in thirds of the sprite, rounded
    for (const DrawVertex& v : list.Commands()[0].vertices) {
        xs.insert(v.pos.x);
        us.insert(int(std::lround(v.uv.x * 3 * 1000)));
    }
    // The set compares floats exactly, so neighbouring quads must share identical edges; a tiny
    // difference would add a fifth value. The 10-pixel borders of the 30-pixel sprite put the cuts
    // at 110 and 290, and at thirds of u.
    EXPECT_EQ(xs, (std::set<float>{100, 110, 290, 300}));
    EXPECT_EQ(us, (std::set<int>{0, 1000, 2000, 3000}));

    // smaller than its borders: they shrink and nothing folds outside the rectangle
    image.SetSizeDelta({10, 10});
    const Extents e = Measure(Draw());
    EXPECT_FLOAT_EQ(e.x0, 195);
    EXPECT_FLOAT_EQ(e.x1, 205);

    // half the pixels per unit: borders twice as large in layout units
    image.SetSizeDelta({200, 100});
    image.SetSlicePixelsPerUnit(0.5f);
    list = Draw();
    xs.clear();
    for (const DrawVertex& v : list.Commands()[0].vertices) xs.insert(v.pos.x);
    EXPECT_EQ(xs, (std::set<float>{100, 120, 280, 300}));
}

TEST_F(ImageTest, TransformColourAlphaAndMerging) {
    image.SetColor({1, 0.5f, 0, 0.8f});
    DrawList list;
    // Both alphas multiply, 0.8 × 0.5 = 0.4, while green stays 0.5.
    image.Draw(list, Affine2D::TRS({10, 20}, 90, {2, 2}), 0.5f);
    ASSERT_EQ(list.Size(), 1u);
    const DrawCommand& c = list.Commands()[0];
    EXPECT_EQ(c.sprite, image.GetSprite());
    EXPECT_NEAR(c.vertices[0].color.a, 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(c.vertices[0].color.g, 0.5f);
    // rotated a quarter turn and doubled: 100 × 50 becomes 100 wide, 200 tall
    const Extents e = Measure(list);
    EXPECT_NEAR(e.x0, -40, 1e-3);
    EXPECT_NEAR(e.x1, 60, 1e-3);
    EXPECT_NEAR(e.y0, -80, 1e-3);
    EXPECT_NEAR(e.y1, 120, 1e-3);

    // the same sprite again joins the command; another sprite or a text starts a new one
    image.Draw(list, Affine2D{}, 1);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(list.Commands()[0].vertices.size(), 12u);
    Text label("t", "hi");
    label.Draw(list, Affine2D{}, 1);
    // The image can't join its earlier command across the text, as that would change the drawing
    // order. That makes four commands: image, text, image, plain.
    image.Draw(list, Affine2D{}, 1);
    Image plain("plain");
    plain.SetSizeDelta({5, 5});
    plain.Draw(list, Affine2D{}, 1);
    ASSERT_EQ(list.Size(), 4u);
    EXPECT_EQ(list.Commands()[3].sprite, nullptr);  // no sprite: a plain coloured rectangle

    DrawList none;
    image.Draw(none, Affine2D{}, 0);
    EXPECT_EQ(none.Size(), 0u);
}

TEST_F(ImageTest, NativeSizeUsesSpritePixels) {
    image.SetSprite(SpriteCanvas::Circle(24, Color::White()));
    image.SetNativeSize(2);
    EXPECT_EQ(image.SizeDelta(), Vec2(48, 48));
}
