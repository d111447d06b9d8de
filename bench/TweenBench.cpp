// One tween pass over 1,000 running tweens of mixed kinds (the frame budget is 50 µs).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Random.h"
#include "engine/Tween.h"

using namespace engine;

namespace {

// Builds 1,000 endless tweens under one parent, takes one untimed step, then times a single
// Tweens::Update of 1/60 s per iteration. No frame is run, so layout and drawing stay out of the
// figure.
void BM_TweenPass1000(benchmark::State& state) {
    Engine::Get().Reset();
    Random::Seed(1);
    Node& root = Engine::Get().Root();
    Node* parent = root.AddChild<Node>("Parent");
    float sink = 0;
    constexpr int kTweens = 1000;
    for (int i = 0; i < kTweens; ++i) {
        auto* g = parent->AddChild<Graphic>("G");
        // Durations run from 0.5 s (i = 0) to 1.499 s (i = 999), so the loop ends are spread over
        // many passes instead of falling together in one.
        const float d = 0.5f + 0.001f * static_cast<float>(i);
        Tween t;
        switch (i % 10) {
            case 0:
                t = Tweens::LocalMove(g, {100, 50, 0}, d);
                break;
            case 1:
                t = Tweens::Scale(g, 1.5f, d).SetEase(Ease::OutBack);
                break;
            case 2:
                t = Tweens::RotateZ(g, 720, d, RotateMode::FastBeyond360);
                break;
            case 3:
                t = Tweens::Fade(g, 0, d).SetEase(Ease::InOutSine);
                break;
            case 4:
                t = Tweens::ColorTo(g, Color::Black(), d);
                break;
            case 5:
                t = Tweens::AnchorPosY(g, 300, d).SetEase(Ease::OutBounce);
                break;
            case 6:
                t = Tweens::Move(g, {400, 400, 0}, d).SetEase(Ease::OutExpo);
                break;
            case 7:
                t = Tweens::PunchScale(g, {0.3f, 0.3f, 0}, d);
                break;
            case 8:
                t = Tweens::ShakePosition(g, d, 5, 20, 45);
                break;
            default:
                // The lambda holds a reference to the local sink, so none of these tweens may be
                // updated after this function returns.
                t = Tweens::Value(0.f, 1.f, d, [&sink](float v) { sink += v; });
                break;
        }
        // Endless loops keep the load constant however many iterations run. Ten is even, so each
        // kind keeps one loop type: case 3 is always Yoyo, case 4 always Restart.
        t.SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    Tweens::Update(1.f / 60, 1.f / 60);  // every tween has taken its start
    for (auto _ : state) {
        Tweens::Update(1.f / 60, 1.f / 60);
        benchmark::DoNotOptimize(sink);
    }
    // Read before the Reset below, so it shows whether the load was still there after the timed
    // passes.
    state.counters["tweens"] = Tweens::ActiveCount();
    Engine::Get().Reset();
}
BENCHMARK(BM_TweenPass1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
