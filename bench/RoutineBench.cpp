// One routine pass over 1,000 running routines, each waiting a frame or some seconds.
#include <benchmark/benchmark.h>

#include "engine/Routine.h"
#include "engine/Time.h"

using namespace engine;

namespace {

Routine EveryFrame(long long* steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame{};
    }
}

Routine EverySeconds(float seconds, long long* steps) {
    for (;;) {
        ++*steps;
        co_await Seconds{seconds};
    }
}

// Scheduler and clock are shared by the benchmarks, so both are reset on entry and exit to keep
// one run's routines and time out of the next.
template <class Make>
void RunPass(benchmark::State& state, Make make) {
    Scheduler::Get().Reset();
    Time::Reset();
    RoutineHost host;
    long long steps = 0;
    for (int i = 0; i < 1000; ++i) host.StartCo(make(i, &steps), "Bench");
    for (auto _ : state) {
        Time::BeginFrame(1.f / 60);
        Scheduler::Get().ResumeAll();
    }
    benchmark::DoNotOptimize(steps);
    state.counters["routines"] = Scheduler::Get().RunningCount();
    // Each routine counts one step before its first wait, so those 1000 are taken off: 61000 steps
    // over 60 iterations give 1000 resumes a frame.
    state.counters["resumes/frame"] =
        benchmark::Counter(static_cast<double>(steps - 1000) / static_cast<double>(state.iterations()));
    // The routines loop forever and write through a pointer to the local `steps`, so they must
    // stop before it goes out of scope.
    host.StopAllCo();
    Scheduler::Get().Reset();
    Time::Reset();
}

void BM_Resume1000NextFrame(benchmark::State& state) {
    RunPass(state, [](int, long long* steps) { return EveryFrame(steps); });
}
BENCHMARK(BM_Resume1000NextFrame)->Unit(benchmark::kMicrosecond);

// Waits of 1/60 to 10/60 s: each frame some resume and the rest check their time.
void BM_Resume1000Seconds(benchmark::State& state) {
    RunPass(state, [](int i, long long* steps) {
        // 100 routines share each length.
        return EverySeconds(static_cast<float>(1 + i % 10) / 60.f, steps);
    });
}
BENCHMARK(BM_Resume1000Seconds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
