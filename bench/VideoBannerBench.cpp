// The video banner of the game-over popup: a 640 x 360 video on the 1080 x 1920 canvas, drawn by
// the software renderer at 540 x 960 (so 320 x 180 pixels on screen). One iteration is one game
// frame in which the next video frame falls due: the hand-over from the decoding worker, the
// sprite's refresh and the draw, timed as the game thread's own CPU time. The worker's decoding
// and conversion are counted apart (decode_ms a frame, on its own thread).
//
// The video is made with the ffmpeg command (tools/install-deps.sh installs it).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/DrawList.h"
#include "engine/headless/OffscreenRenderer.h"
#include "engine/media/AvVideoPlayer.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

using namespace engine;

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// the folder of the made video, gone with the process
struct ScratchDir {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("blockyard-bench-" + std::to_string(getpid()));
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::filesystem::path& BannerVideo() {
    static const ScratchDir scratch;
    static const std::filesystem::path file = [] {
        const auto& dir = scratch.path;
        std::filesystem::create_directories(dir);
        const auto out = dir / "banner.mp4";
        const std::string cmd =
            "ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=s=640x360:r=30:d=4 "
            "-c:v libx264 -pix_fmt yuv420p '" +
            out.string() + "'";
        return std::system(cmd.c_str()) == 0 ? out : std::filesystem::path();
    }();
    return file;
}

// frames made at `frameW` x `frameH`: the banner's canvas size (640 x 360) or its size on screen
void BM_VideoBannerFrame(benchmark::State& state) {
    const int frameW = int(state.range(0)), frameH = int(state.range(1));
    if (BannerVideo().empty()) {
        state.SkipWithError("the ffmpeg command could not make the video (run tools/install-deps.sh)");
        return;
    }
    headless::OffscreenRenderer screen(540, 960);
    if (!screen.Ok()) {
        state.SkipWithError(screen.Error().c_str());
        return;
    }
    media::AvVideoPlayer player;
    player.SetMaxSize(frameW, frameH);
    player.SetWaitForFrames(true);  // every iteration has its new frame: the worst frame timed
    player.SetSource(BannerVideo());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!player.IsPrepared() && !player.Failed() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!player.IsPrepared()) {
        state.SkipWithError("the video did not prepare");
        return;
    }
    player.Play();
    // 640 x 360 canvas units, at the middle of a 540 x 960 screen (half the canvas)
    const float x0 = 270 - 160, y0 = 480 - 90, x1 = 270 + 160, y1 = 480 + 90;
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    screen.Render(DrawList{});
    const auto before = player.Stats();
    for (auto _ : state) {
        const double start = ThreadSeconds();
        player.Update(1.f / 30);
        DrawList list;
        list.AddQuad(player.Frame(), corners, uvs, Color::White());
        screen.Rasteriser().Render(list);  // the banner alone: the screen's clear is every frame's
        state.SetIterationTime(ThreadSeconds() - start);
    }
    const auto after = player.Stats();
    const double frames = double(after.frames - before.frames);
    state.counters["decode_ms"] = frames > 0 ? (after.cpuSeconds - before.cpuSeconds) * 1e3 / frames : 0;
    state.counters["frame_px"] = double(player.Frame()->width * player.Frame()->height);
}
BENCHMARK(BM_VideoBannerFrame)
    ->Args({640, 360})
    ->Args({320, 180})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
