// Each effect drawn offscreen over a plain board at a moment when it shows best. The frames are
// written as PNGs when BLOCKYARD_EFFECT_SHOTS names a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "engine/headless/OffscreenRenderer.h"
#include "services/effects/EffectManager.h"
#include "ui/UiTestFixture.h"

namespace {

using engine::Color;
using engine::Vec2;
using KQ::EffectManager;
using KQ::EffectType;

// Half of the 1080 × 1920 canvas each way, so one pixel covers two layout units.
constexpr int kW = 540, kH = 960;
const Color kBoardCell = Color::Hex(0x2A3350);
// the board's middle on a 540 × 960 window (the canvas is scaled by 0.5; the board sits 120
// layout units above the middle)
const Vec2 kBoardMiddle{270, 540};

// SetUp draws a bare board and keeps its pixels in empty. A test then fires an effect, runs some
// frames, calls Render and judges the picture by how it differs from empty. Render has to come
// after Frames, since GetPixel reads the picture drawn last.
class EffectLookTest : public KQ::Test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Screen::SetSize(kW, kH);
        auto* game = Root().AddChild<engine::Node>("Game");
        auto* canvas = game->AddChild<engine::Canvas>("PlayCanvas", Vec2{1080, 1920}, 1.f);
        auto* bg = canvas->AddChild<engine::Image>("Background", engine::SpriteCanvas::White());
        bg->StretchToParent();
        bg->SetColor(Color::Hex(0x141A2C));
        const auto tile = engine::SpriteCanvas::RoundedRect(48, 48, 10, Color::White(), false);
        // Cells of 96 units at a pitch of 102 leave gaps of 6. Centres run from -459 to 459 across
        // and from 579 down to -339, so the board is centred 120 above the middle. With ten cells
        // a side, that centre falls in a gap, not on a cell.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                auto* cell = canvas->AddChild<engine::Image>("Cell", tile);
                cell->SetSizeDelta({96, 96});
                cell->SetAnchoredPosition({-459.f + 102.f * float(x), 120 + 459.f - 102.f * float(y)});
                cell->SetColor(kBoardCell);
            }
        auto* ui = Root().AddChild<engine::Node>("UI");
        manager = EffectManager::Instance();
        // The layers are handed over before PreInit, which otherwise makes its own under the
        // manager.
        manager->CreateEffectLayers(*game, *ui);
        manager->PreInit();
        Frames(1);
        // A fatal failure in SetUp keeps gtest from running the test body, so no test compares
        // pixels without a working renderer.
        ASSERT_TRUE(renderer.Ok()) << renderer.Error();
        Render();
        // Taken with the layers in place but nothing fired, so later differences come from the
        // effects.
        empty = Snapshot();
    }

    void Render() {
        engine::DrawList list;
        engine::Engine::Get().BuildDrawList(list);
        renderer.Render(list);
    }
    // Row by row from y = 0, the order that Changed relies on when it looks up y * kW + x.
    std::vector<Color> Snapshot() const {
        std::vector<Color> px;
        px.reserve(size_t(kW) * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) px.push_back(renderer.GetPixel(x, y));
        return px;
    }
    // Sums the differences of the three colour channels and ignores alpha. The threshold of 0.12
    // is about 30 steps of 255 in total, so faint remains of a fade don't count.
    bool Changed(int x, int y) const {
        const Color a = renderer.GetPixel(x, y), b = empty[size_t(y) * kW + size_t(x)];
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.12f;
    }
    // Without the environment variable nothing is written, and the checks run just the same.
    void Save(const std::string& name) const {
        if (const char* dir = std::getenv("BLOCKYARD_EFFECT_SHOTS")) {
            EXPECT_TRUE(renderer.SavePng(std::string(dir) + "/" + name + ".png"));
        }
    }

    // The box around every changed pixel, and how many there are.
    struct Extent {
        // The bounds start inside out, so the first changed pixel sets all four. With no change
        // they stay that way and Width() gives -540, so test count before trusting the box.
        int minX = kW, maxX = -1, minY = kH, maxY = -1, count = 0;
        int Width() const { return maxX - minX + 1; }
        int Height() const { return maxY - minY + 1; }
    };
    Extent ChangedExtent() const {
        Extent e;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (Changed(x, y)) {
                    e.minX = std::min(e.minX, x), e.maxX = std::max(e.maxX, x);
                    e.minY = std::min(e.minY, y), e.maxY = std::max(e.maxY, y);
                    ++e.count;
                }
        return e;
    }

    EffectManager* manager = nullptr;
    engine::headless::OffscreenRenderer renderer{kW, kH};
    std::vector<Color> empty;
};

TEST_F(EffectLookTest, EveryKindDrawsAroundWhereItWasFired) {
    const struct {
        EffectType type;
        int frames;  // when it is shown
    } kinds[] = {
        {EffectType::Normal_Effect, 6},      {EffectType::Layer2_Effect, 8},
        {EffectType::LayerSmoke_Effect, 20}, {EffectType::BoomTwinkle_Effect, 12},
        {EffectType::Piece_Effect, 10},      {EffectType::ReviveTwinkle_Effect, 16},
        {EffectType::Boom_Effect, 8},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(std::string(KQ::EffectTypeName(k.type)));
        // A block burst takes its colour from _normalEffectMats by index, so the list gets one
        // known colour and index 0 picks it.
        if (k.type == EffectType::Normal_Effect) {
            manager->_normalEffectMats = {Color::Hex(0x4CC9F0)};
            manager->FireOnBoardBlock(kBoardMiddle, 0);
        } else {
            manager->FireEffect(k.type, kBoardMiddle, 0);
        }
        Frames(k.frames);
        Render();
        Save(std::string(KQ::EffectTypeName(k.type)));
        const Extent e = ChangedExtent();
        EXPECT_GT(e.count, 150);
        // The box has to reach both sides of the firing point, so an effect drawn wholly to the
        // left or right of it fails.
        EXPECT_LE(e.minX, kBoardMiddle.x);
        EXPECT_GE(e.maxX, kBoardMiddle.x);
        RunFor(3.1f);  // gone again before the next one
        Render();
        // No pixel may still differ, or the next kind's box would include the remains of this one.
        EXPECT_EQ(ChangedExtent().count, 0);
    }
}

TEST_F(EffectLookTest, TheLaserIsABrightBeamAlongItsLineAndTheTwinklesSpreadAlongIt) {
    // The same beam as a row and as a column; along and across swap width and height so that one
    // set of limits serves both.
    for (float turn : {0.f, 90.f}) {
        SCOPED_TRACE(turn);
        manager->FireEffect(EffectType::BoomLaser_Effect, kBoardMiddle, turn);
        Frames(6);  // swept out across the board, not fading yet
        Render();
        Save(turn == 0 ? "BoomLaser_Effect_row" : "BoomLaser_Effect_column");
        const Extent e = ChangedExtent();
        const int along = turn == 0 ? e.Width() : e.Height();
        const int across = turn == 0 ? e.Height() : e.Width();
        // The board's width is the measure for the column too, although the window is taller than
        // that.
        EXPECT_GE(along, kW - 10);  // across the whole board and beyond
        // A cell is 96 units, so 48 pixels here, and 70 leaves room for the glow.
        EXPECT_LE(across, 70);      // a beam, a little over a cell thick
        // Read 150 pixels from the firing point along the beam, to show that it is bright away
        // from its origin too. Pure white would sum to 3.
        const Color core = renderer.GetPixel(int(kBoardMiddle.x) + (turn == 0 ? 150 : 0),
                                             int(kBoardMiddle.y) + (turn == 0 ? 0 : 150));
        EXPECT_GT(core.r + core.g + core.b, 2.6f) << "white hot in the middle";
        RunFor(3.1f);
    }

    manager->FireEffect(EffectType::BoomTwinkle_Effect, kBoardMiddle, 90);
    Frames(12);
    Render();
    const Extent e = ChangedExtent();
    // Fired at 90 degrees, so the long side of the box has to be its height.
    EXPECT_GT(e.Height(), 400);  // stars along the column
    EXPECT_LT(e.Width(), 120);
}

TEST_F(EffectLookTest, TheScorePopIsANumberInABoxAndSmokeIsGrey) {
    manager->PlayScoreEffect(kBoardMiddle, 480);
    Frames(30);  // grown in, not fading yet
    Render();
    Save("Score_Effect");
    const Extent e = ChangedExtent();
    EXPECT_GT(e.Width(), 60);
    EXPECT_LT(e.Width(), 160);
    EXPECT_LT(e.Height(), 70);
    int orange = 0, white = 0;
    for (int y = e.minY; y <= e.maxY; ++y)
        for (int x = e.minX; x <= e.maxX; ++x) {
            const Color c = renderer.GetPixel(x, y);
            // Each comparison adds 0 or 1, so these lines count the pixels that are orange or near
            // white.
            orange += c.r > 0.85f && c.g > 0.4f && c.g < 0.7f && c.b < 0.4f;
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(orange, 300);
    EXPECT_GT(white, 30) << "the number";
    // Lets the pop end first, so that the smoke is drawn over a bare board.
    RunFor(1.3f);

    manager->FireEffect(EffectType::LayerSmoke_Effect, kBoardMiddle, 0);
    Frames(20);
    Render();
    Save("LayerSmoke_Effect");
    const Color puff = renderer.GetPixel(int(kBoardMiddle.x), int(kBoardMiddle.y));
    EXPECT_NEAR(puff.r, puff.g, 0.06f);
    // Blue may stray twice as far from green as red may, so a slightly bluish grey passes.
    EXPECT_NEAR(puff.g, puff.b, 0.12f);
    // The bare board has a red of at most 0x2A, about 0.16, so this shows that smoke covers the
    // pixel.
    EXPECT_GT(puff.r, 0.3f);
}

}  // namespace
