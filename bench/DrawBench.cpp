// Rasterising one busy frame (300 sprite quads, 20 texts) at the default window size with the
// offscreen software renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/DrawList.h"
#include "engine/SpriteCanvas.h"
#include "engine/headless/OffscreenRenderer.h"

namespace {

using namespace engine;

// Every size, position, angle and alpha follows from the loop index, so each run draws the same
// frame and timings stay comparable. `sprites` must not be empty, since its size is the divisor
// that picks the sprite.
DrawList BuildFrame(const std::vector<SpritePtr>& sprites, int width, int height) {
    DrawList list;
    for (int i = 0; i < 300; ++i) {
        const SpritePtr& s = sprites[size_t(i) % sprites.size()];
        // Sides run from 24 to 87 before scaling; i = 2 gives 24 + 74 % 64 = 34.
        const float size = 24.f + float((i * 37) % 64);
        // Centres stay inside the frame, but quads near an edge reach past it: the first is
        // centred on (0, 0).
        const Vec2 centre{float((i * 97) % width), float((i * 61) % height)};
        const float rotation = (i % 3 == 0) ? float((i * 13) % 360) : 0.f;
        const float scale = 0.75f + float(i % 5) * 0.15f;
        const Affine2D m = Affine2D::TRS(centre, rotation, {scale, scale});
        const Vec2 corners[4] = {m.Apply({-size / 2, -size / 2}), m.Apply({size / 2, -size / 2}),
                                 m.Apply({size / 2, size / 2}), m.Apply({-size / 2, size / 2})};
        // Same order as `corners`, with v flipped: the corners with the smaller y take v = 1.
        const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        list.AddQuad(s, corners, uvs, Color{1, 1, 1, i % 4 == 0 ? 0.7f : 1.f});
    }
    for (int i = 0; i < 20; ++i) {
        DrawCommand t;
        t.text = "Score " + std::to_string(1000 + i * 37);
        t.fontSize = 24 + (i % 4) * 8;
        t.bold = i % 2 == 0;
        t.color = Color::White();
        // Centred on the origin, so the transform turns the text about its middle. The last text
        // lands at y = 40 + 19 * 45 = 895, inside a height of 960.
        t.rect = {-150, -30, 300, 60};
        t.transform = Affine2D::TRS({float(width) / 2, float(40 + i * 45)}, i % 5 == 0 ? 15.f : 0.f, {1, 1});
        list.AddText(t);
    }
    return list;
}

void BM_DrawFrame(benchmark::State& state) {
    const int w = 540, h = 960;
    headless::OffscreenRenderer renderer(w, h);
    if (!renderer.Ok()) {
        state.SkipWithError(renderer.Error().c_str());
        return;
    }
    const std::vector<SpritePtr> sprites = {
        SpriteCanvas::BevelTile(96, Color::Hex(0x3FA9F5)),
        SpriteCanvas::BevelTile(96, Color::Hex(0xF5A93F)),
        SpriteCanvas::Circle(64, Color::Hex(0xFF5050)),
        SpriteCanvas::Star(64, Color::Hex(0xFFD040)),
        SpriteCanvas::RoundedRect(64, 64, 12, Color::White()),
        SpriteCanvas::Icon("coin", 64, Color::Hex(0xFFD040)),
    };
    // Built once outside the loop, so the timing leaves out assembling the list.
    const DrawList frame = BuildFrame(sprites, w, h);
    renderer.Render(frame);  // textures and text made once, as in a running game
    for (auto _ : state) {
        renderer.Render(frame);
        benchmark::DoNotOptimize(renderer.Surface());
    }
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
