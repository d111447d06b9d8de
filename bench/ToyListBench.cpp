// The toy list popup in the game as start-up wires it (every manager, popup and scene, a real
// SQLite store in a temporary folder), headless, each frame drawn by the software renderer at
// 540 × 960. A player on the title with three toys complete, two in progress and the rest to open
// or locked.
//
//  - cold opening (once per process, before the benchmarks): from the request to the end of the
//    entrance. `cold_init_frame_cpu_ms` is the frame that builds the list (its portrait pool, the
//    toy pictures, the rows in sight) with its drawing; `cold_open_cpu_ms` every frame of the
//    entrance together; `cold_init_frame_wall_ms` that frame on the wall clock. Run the binary
//    several times for several fresh processes. The game starts on its splash (3.5 s, played here
//    in real time) while a worker thread draws the toy pictures; with TOYLIST_BENCH_NO_SPLASH=1
//    it goes straight to the title, so the title and the list find the pictures not yet drawn.
//  - BM_ToyList_Reopen: the same for later openings (the pool and the pictures are kept), and
//    `pictures_drawn`: toy pictures drawn since the start, to hold against the number of toys.
//  - BM_ToyList_ScrollOneRow: the game logic of one frame in which the list moved by one row (a
//    row leaves, another is filled for the next toy), without drawing.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/HeadlessGame.h"
#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/headless/OffscreenRenderer.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/SdbLoader.h"
#include "sdb/ToyCollectionSetting.h"
#include "startup/GameStartup.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/toy/ToyArtwork.h"
#include "ui/toy/ToyListItem.h"
#include "ui/toy/ToyListPopup.h"

namespace {

using KQ::Scene::SceneType;
using KQ::UI::PopupType;

constexpr float kDt = KQ::Bench::HeadlessGame::kDt;
constexpr int kMaxFrames = KQ::Bench::HeadlessGame::kMaxFrames;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Opening {
    double initFrameMs = 0, totalMs = 0;
    // the same frame on the wall clock: a picture the game thread waited for from the worker
    // that draws them ahead shows here, not in the thread's CPU time
    double initFrameWallMs = 0;
    int frames = 0;
};

struct Game : KQ::Bench::HeadlessGame {
    KQ::Scene::GameSceneManager* scenes = nullptr;
    KQ::UI::ToyListPopup* list = nullptr;

    bool Build() {
        if (!HeadlessGame::Build("blockyard-toylistbench")) return false;
        scenes = game.scenes;
        list = dynamic_cast<KQ::UI::ToyListPopup*>(
            KQ::UI::PopupManager::Instance()->GetPopup(PopupType::ToyListPopup));
        if (!list) {
            error = "no toy list registered";
            return false;
        }
        SetCollection();
        if (const char* skip = std::getenv("TOYLIST_BENCH_NO_SPLASH"); skip && std::string(skip) == "1") {
            // straight to the title: the pictures are drawn on the game thread at the title and
            // the list, or waited for from the worker that started meanwhile
            scenes->ChangeScene(SceneType::TitleScene);
            return ToTitle();
        }
        // as the game starts: the splash, in real time (the worker draws the toy pictures
        // meanwhile), then the title
        scenes->ChangeScene(SceneType::SplashScene);
        auto next = std::chrono::steady_clock::now();
        for (int f = 0; f < kMaxFrames && scenes->CurrSceneType() != SceneType::TitleScene; ++f) {
            next += std::chrono::microseconds(static_cast<int>(kDt * 1e6f));
            Frame();
            std::this_thread::sleep_until(next);
        }
        return ToTitle();
    }

    /// Three toys complete, two in progress, two free cells.
    static void SetCollection() {
        const auto& toys = KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get()->toyCollectionDataArray;
        auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
        auto& cells = *user.toyIdList;
        cells.clear();
        for (int t = 0; t < 5; ++t) {
            const auto& toy = toys[static_cast<size_t>(t)];
            KQ::ToyData d(t, t < 3 ? KQ::CellType::ToyDone : KQ::CellType::Toy);
            d.blockCountMax = toy.GetTotalFillBlock();
            d.curBlockCount = t < 3 ? d.blockCountMax : toy.blockFillOnce;
            d.toyName = toy.toyName;
            cells.push_back(d);
        }
        cells.emplace_back(KQ::ToyData::kNoToy, KQ::CellType::Addable);
        cells.emplace_back(KQ::ToyData::kNoToy, KQ::CellType::Addable);
        user.block->val = 500;
        user.isPlayedCollectionTuto = KQ::MakeSave(true);
    }

    /// Opens the list as the title's toy button does and times each frame until it is shown.
    bool Open(Opening& out) {
        out = {};
        KQ::UI::PopupManager::Instance()->ShowPopup(PopupType::ToyListPopup, false, 0);
        for (int f = 0; f < kMaxFrames; ++f) {
            const bool wasInit = list->isInit;
            const double c0 = KQ::Bench::ThreadCpuMs();
            const auto w0 = std::chrono::steady_clock::now();
            Frame();
            const double ms = KQ::Bench::ThreadCpuMs() - c0;
            const double wallMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
            out.totalMs += ms;
            ++out.frames;
            if (!wasInit && list->isInit) {
                out.initFrameMs = ms;
                out.initFrameWallMs = wallMs;
            }
            if (list->isShown()) return out.initFrameMs > 0;
        }
        error = "the toy list did not open";
        return false;
    }
};

Game* g_game = nullptr;
Opening g_cold;

void BM_ToyList_Reopen(benchmark::State& state) {
    std::vector<double> init, total;
    for (auto _ : state) {
        state.PauseTiming();
        if (!g_game->ToTitle()) {
            state.SkipWithError(g_game->error.c_str());
            return;
        }
        state.ResumeTiming();
        Opening o;
        if (!g_game->Open(o)) {
            state.SkipWithError(g_game->error.c_str());
            return;
        }
        init.push_back(o.initFrameMs);
        total.push_back(o.totalMs);
    }
    state.counters["init_frame_cpu_ms"] = Median(init);
    state.counters["open_cpu_ms"] = Median(total);
    state.counters["cold_init_frame_cpu_ms"] = g_cold.initFrameMs;
    state.counters["cold_init_frame_wall_ms"] = g_cold.initFrameWallMs;
    state.counters["cold_open_cpu_ms"] = g_cold.totalMs;
    state.counters["cold_frames"] = g_cold.frames;
    state.counters["pictures_drawn"] = KQ::UI::ToyArtwork::DrawCount();
    state.counters["toys"] = static_cast<double>(
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get()->toyCollectionDataArray.size());
}
BENCHMARK(BM_ToyList_Reopen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ToyList_ScrollOneRow(benchmark::State& state) {
    Opening o;
    if (!g_game->ToTitle() || !g_game->Open(o)) {
        state.SkipWithError(g_game->error.c_str());
        return;
    }
    auto* view = g_game->list->toyPopupListView;
    const float row = KQ::UI::ToyListItem::kHeight;
    std::vector<double> cpu;
    int step = 0;
    for (auto _ : state) {
        // down row by row to the end of the list and back up, one row per frame
        const float y = view->Content()->AnchoredPosition().y;
        const float overflow = view->Content()->RectSize().y - view->Viewport()->RectSize().y;
        const bool down = (step / 5) % 2 == 0;
        ++step;
        view->Content()->SetAnchoredPosition({0, std::clamp(y + (down ? row : -row), 0.f, overflow)});
        const double c0 = KQ::Bench::ThreadCpuMs();
        engine::Engine::Get().RunFrame(kDt);
        cpu.push_back(KQ::Bench::ThreadCpuMs() - c0);
    }
    state.counters["frame_logic_cpu_ms"] = Median(cpu);
    state.counters["worst_frame_logic_cpu_ms"] = *std::max_element(cpu.begin(), cpu.end());
    state.counters["rows_made"] = view->CreatedRowCount();
}
BENCHMARK(BM_ToyList_ScrollOneRow)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);
    Game game;
    if (!game.Build() || !game.Open(g_cold)) {
        std::fprintf(stderr, "ToyListBench: %s\n", game.error.c_str());
        return 1;
    }
    g_game = &game;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
