#include "engine/headless/OffscreenRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/SpriteCanvas.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;
using engine::headless::OffscreenRenderer;

namespace {

const Color kRed{1, 0, 0, 1};

void AddRect(DrawList& list, float x0, float y0, float x1, float y1, Color c, const SpritePtr& s = SpriteCanvas::White()) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(s, corners, uvs, c);
}

bool IsRed(const Color& c) { return c.r > 0.95f && c.g < 0.05f && c.b < 0.05f; }
bool IsBlack(const Color& c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; }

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
    EXPECT_TRUE(IsRed(r.GetPixel(20, 10)));
    EXPECT_TRUE(IsRed(r.GetPixel(10, 5)));
    EXPECT_TRUE(IsBlack(r.GetPixel(20, 25)));
    EXPECT_TRUE(IsBlack(r.GetPixel(5, 10)));
    EXPECT_TRUE(IsBlack(r.GetPixel(31, 10)));
    // the surface itself holds rows top first: y up 10 is row 48 - 1 - 10
    const auto* row = static_cast<const uint8_t*>(r.Surface()->pixels) + size_t(37) * size_t(r.Surface()->pitch);
    EXPECT_EQ(row[20 * 4], 255);
    const auto* top = static_cast<const uint8_t*>(r.Surface()->pixels) + size_t(10) * size_t(r.Surface()->pitch);
    EXPECT_EQ(top[20 * 4], 0);
}

TEST_F(OffscreenRendererTest, SpriteTopIsDrawnAtTheTop) {
    SpriteCanvas cv(8, 8);
    cv.FillRoundedRect(0, 0, 8, 4, 0, kRed);                 // top half red
    cv.FillRoundedRect(0, 4, 8, 4, 0, Color{0, 0, 1, 1});    // bottom half blue
    const SpritePtr s = cv.ToSprite();
    DrawList list;
    AddRect(list, 0, 0, 64, 48, Color::White(), s);
    r.Render(list);
    EXPECT_TRUE(IsRed(r.GetPixel(32, 40)));
    const Color low = r.GetPixel(32, 5);
    EXPECT_GT(low.b, 0.95f);
    EXPECT_LT(low.r, 0.05f);
}

TEST_F(OffscreenRendererTest, ClipsCutAndNestAndPop) {
    DrawList list;
    list.PushClip({0, 0, 20, 48});
    AddRect(list, 10, 5, 30, 20, kRed);
    list.PushClip({40, 0, 10, 48});  // no overlap with the outer clip: nothing drawn inside
    AddRect(list, 0, 0, 64, 48, Color::White());
    list.PopClip();
    list.PopClip();
    AddRect(list, 40, 30, 50, 40, kRed);
    r.Render(list);
    EXPECT_TRUE(IsRed(r.GetPixel(15, 10)));
    EXPECT_TRUE(IsBlack(r.GetPixel(25, 10)));
    EXPECT_TRUE(IsBlack(r.GetPixel(45, 10)));
    EXPECT_TRUE(IsRed(r.GetPixel(45, 35)));

    // the clip is y up as well: only the lower strip survives
    DrawList lower;
    lower.PushClip({0, 0, 64, 10});
    AddRect(lower, 0, 0, 64, 48, kRed);
    lower.PopClip();
    r.Render(lower);
    EXPECT_TRUE(IsRed(r.GetPixel(30, 5)));
    EXPECT_TRUE(IsBlack(r.GetPixel(30, 15)));
}

TEST(OffscreenRendererTextTest, TextDrawsWithItsTransform) {
    OffscreenRenderer r(200, 200);
    ASSERT_TRUE(r.Ok()) << r.Error();
    auto bounds = [&](float rotation) {
        DrawCommand t;
        t.text = "Hello Blocks";
        t.fontSize = 20;
        t.color = {0, 1, 0, 1};
        t.rect = {-100, -20, 200, 40};
        t.transform = Affine2D::TRS({100, 100}, rotation, {1, 1});
        DrawList list;
        list.AddText(t);
        r.Render(list);
        int x0 = 999, x1 = -1, y0 = 999, y1 = -1, lit = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const Color c = r.GetPixel(x, y);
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
    EXPECT_GT(rh, 3 * rw);
    EXPECT_NEAR(rh, w, 3);
}

TEST_F(OffscreenRendererTest, RealMeasurerWhileARendererLives) {
    const Vec2 wide = TextMeasurer::Current().Measure("WWWW", 20, false);
    const Vec2 thin = TextMeasurer::Current().Measure("iiii", 20, false);
    EXPECT_GT(wide.x, 2 * thin.x);  // the estimate would give them the same width
    const Vec2 two = TextMeasurer::Current().Measure("WWWW\nW", 20, false);
    EXPECT_EQ(two.x, wide.x);
    EXPECT_GT(two.y, 1.5f * wide.y);
}

TEST_F(OffscreenRendererTest, SpriteTexturesGoWithTheirSprites) {
    {
        DrawList list;
        SpritePtr s = SpriteCanvas::Circle(16, kRed);
        AddRect(list, 0, 0, 16, 16, Color::White(), s);
        AddRect(list, 20, 0, 36, 16, Color::White(), SpriteCanvas::White());
        AddRect(list, 40, 0, 56, 16, Color::White(), s);
        r.Render(list);
        r.Render(list);
        EXPECT_EQ(r.Rasteriser().CachedSpriteTextures(), 2u);
    }
    DrawList empty;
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
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 64);
    EXPECT_EQ(rgba->h, 48);
    const auto* px = static_cast<const uint8_t*>(rgba->pixels);
    EXPECT_EQ(px[size_t(37) * size_t(rgba->pitch) + 20 * 4], 255);  // the red quad, row 48 - 1 - 10
    EXPECT_EQ(px[size_t(5) * size_t(rgba->pitch) + 20 * 4], 0);
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
    EXPECT_FALSE(r.SavePng("/nonexistent-dir/x.png"));
}

TEST_F(OffscreenRendererTest, RotatedAndTranslucentQuadsCoverOnce) {
    DrawList list;
    const Affine2D m = Affine2D::TRS({32, 24}, 45, {1, 1});
    const Vec2 corners[4] = {m.Apply({-10, -10}), m.Apply({10, -10}), m.Apply({10, 10}), m.Apply({-10, 10})};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(SpriteCanvas::White(), corners, uvs, {1, 0, 0, 0.5f});
    r.Render(list);
    const Color centre = r.GetPixel(32, 24);
    EXPECT_NEAR(centre.r, 0.5f, 0.02f);
    EXPECT_TRUE(IsBlack(r.GetPixel(24, 16)));  // a corner of the unrotated square: outside the diamond
    EXPECT_NEAR(r.GetPixel(32, 36).r, 0.5f, 0.02f);  // the top tip reaches 14 px up
    // the two triangles meet along a diagonal without a darker (twice blended) seam
    for (int d = -6; d <= 6; ++d) EXPECT_NEAR(r.GetPixel(32 + d, 24).r, 0.5f, 0.02f) << d;
    for (int d = -6; d <= 6; ++d) EXPECT_NEAR(r.GetPixel(32, 24 + d).r, 0.5f, 0.02f) << d;
}
