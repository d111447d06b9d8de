// The change from the title to play, from the press of the play button to the first frame in
// which the tray takes a press (`InGameScene::IsPlaying()`). The change runs the title's
// dismissal, then the play screen's entrance (the stored game is loaded, the score view, gauge,
// item bar and board slide in) and play starts (the tray is dealt or resumed and slides in).
// Those slides take their designed time; what is measured is the work done in the frames
// meanwhile: every frame is one engine frame at 60 Hz plus its drawing by the software renderer
// at 540 × 960.
//
// The game is wired as start-up wires it (the same managers in the same order, the three
// scenes, the counters bar, the scene manager, the effects), on a real SQLite store in a
// temporary folder. Each iteration is one change: the game goes back to the title (not timed),
// the stored game is put back, the play button is tapped and the frames are timed until play
// runs. Two stored games: a game in progress (a board with blocks, a tray of three) and a fresh
// game (empty board, no tray: the tray is dealt and stored on arrival).
//
// Reported per change (medians over the changes): the CPU time of all its frames together
// (`work_cpu_ms`; `work_draw_cpu_ms` of it is the drawing), the same in wall time (`work_wall_ms`, which also
// holds the waits for the disk), the heaviest frame in wall time (`max_frame_ms`) and the number of frames
// (`frames`); `cold_*` is the first change after start-up, with the game in progress.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/HeadlessGame.h"
#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/headless/OffscreenRenderer.h"
#include "lib/GameUtil.h"
#include "logic/GameBoard.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/SdbLoader.h"
#include "services/ads/AdManager.h"
#include "services/effects/EffectManager.h"
#include "services/gameservice/GameServiceManager.h"
#include "services/skin/SkinManager.h"
#include "services/sound/SoundManager.h"
#include "startup/GameStartup.h"
#include "types/OnBlockType.h"
#include "types/SaveShapeData.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/DailyRewardPopup.h"
#include "ui/popup/GameOverPopup.h"
#include "ui/popup/MenuPopups.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/BackKeyManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/InGameScene.h"
#include "ui/scene/SplashScene.h"
#include "ui/scene/TitleScene.h"

namespace {

using KQ::Logic::OnBlockType;
using KQ::Scene::SceneType;

constexpr int kMaxFrames = KQ::Bench::HeadlessGame::kMaxFrames;

// the game in progress: 59 blocks (two of them layer blocks, one a boom), no line full
const char* const kBoard[10] = {
    "..........", "N.........", "NN..N.....", "NNB.NN..N.", "NNNLNN.NNN",
    "NN.NNN.NNN", "N..NNNNNN.", "NNNN.NNLNN", "NN.NNN.NNN", ".NNNN.NNNN",
};

KQ::Logic::SaveShapeData TrayPiece(int shapeID, const std::vector<std::string>& rows) {
    KQ::Logic::SaveShapeData s;
    s.shapeID = shapeID;
    const size_t h = rows.size(), w = rows[0].size();
    s.blockArr.assign(w, std::vector<bool>(h, false));
    for (size_t r = 0; r < h; ++r)
        for (size_t c = 0; c < w; ++c)
            if (rows[r][c] == '#') {
                s.blockArr[c][r] = true;
                s.onBlockTypes.push_back(OnBlockType::NormalBlock);
            }
    return s;
}

KQ::GameSituation StoredGame(bool inProgress) {
    const auto* setting = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get();
    KQ::GameSituation game = KQ::GameSituation::MakeDefault(setting->changeCount);
    if (!inProgress) return game;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const OnBlockType kind = KQ::Logic::OnBlockTypeOfLetter(kBoard[y][x]);
            if (kind != OnBlockType::None) (*game.boardData)[x][y] = {kind, (x * 7 + y * 3) % 18};
        }
    *game.shapeDataList = {TrayPiece(3, {"###"}), TrayPiece(1, {"##"}), TrayPiece(5, {"#.", "##"})};
    game.saveInGameData->currScore = 1840;
    game.saveInGameData->breakLineCount = 37;
    game.saveInGameData->specialGaugeCount = 5;
    return game;
}

struct Change {
    double cpuMs = 0, wallMs = 0, maxFrameMs = 0;
    double drawCpuMs = 0;  // the part of cpuMs spent building and drawing the draw list
    int frames = 0;
};

struct Game : KQ::Bench::HeadlessGame {
    KQ::Scene::TitleScene* title = nullptr;
    KQ::Scene::InGameScene* play = nullptr;
    KQ::Scene::GameSceneManager* scenes = nullptr;

    /// The game built by the start-up the app runs, headless, on the title.
    bool Build() {
        if (!HeadlessGame::Build("blockyard-scenebench")) return false;
        title = game.title;
        play = game.play;
        scenes = game.scenes;
        // a returning player (the collection lesson and the first toy are behind them); the game
        // starts on the title (the splash only waits)
        KQ::GameDataManager2::Instance()->userInfo_Cache.isPlayedCollectionTuto = KQ::MakeSave(true);
        scenes->ChangeScene(SceneType::TitleScene);
        return ToTitle();
    }

    /// Taps the play button and times every frame until play runs.
    bool TapPlayAndTime(Change& out) {
        using Clock = std::chrono::steady_clock;
        auto* b = title->playButton->button;
        const engine::RectF rc = b->LocalRect();
        const engine::Vec2 centre = b->TransformPoint({rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f});
        out = {};
        for (int f = 0; f < kMaxFrames; ++f) {
            if (f == 0) engine::Input::QueuePointer(engine::Input::RawKind::Down, centre);
            if (f == 1) engine::Input::QueuePointer(engine::Input::RawKind::Up, centre);
            const double c0 = KQ::Bench::ThreadCpuMs();
            const auto t0 = Clock::now();
            out.drawCpuMs += Frame();
            const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            out.cpuMs += KQ::Bench::ThreadCpuMs() - c0;
            out.wallMs += wall;
            out.maxFrameMs = std::max(out.maxFrameMs, wall);
            ++out.frames;
            if (f == 1 && !scenes->isTransition) {
                error = "the tap did not press the play button";
                return false;
            }
            if (f >= 1 && scenes->CurrSceneType() == SceneType::InGameScene && play->IsPlaying()) return true;
        }
        error = "play did not start";
        return false;
    }

    /// From the title: the stored game put back, one timed change to play.
    bool Measure(bool inProgress, Change& out) {
        KQ::GameDataManager2::Instance()->SaveDataToJson(KQ::DataType::GameSituation, StoredGame(inProgress));
        if (!TapPlayAndTime(out)) return false;
        const size_t blocks = play->Board()->GetBoardState().BlockCount();
        if (blocks != (inProgress ? 59u : 0u)) {
            error = "the stored board was not resumed (" + std::to_string(blocks) + " blocks)";
            return false;
        }
        if (play->Generator()->shapeList.size() != 3) {
            error = "the tray does not hold three pieces";
            return false;
        }
        return true;
    }
};

Game* g_game = nullptr;
Change g_cold;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void RunChanges(benchmark::State& state, bool inProgress) {
    std::vector<double> cpu, draw, wall, maxFrame, frames;
    for (auto _ : state) {
        state.PauseTiming();
        if (!g_game->ToTitle()) {
            state.SkipWithError(g_game->error.c_str());
            return;
        }
        state.ResumeTiming();
        Change c;
        if (!g_game->Measure(inProgress, c)) {
            state.SkipWithError(g_game->error.c_str());
            return;
        }
        cpu.push_back(c.cpuMs);
        draw.push_back(c.drawCpuMs);
        wall.push_back(c.wallMs);
        maxFrame.push_back(c.maxFrameMs);
        frames.push_back(c.frames);
    }
    state.counters["work_cpu_ms"] = Median(cpu);
    state.counters["work_draw_cpu_ms"] = Median(draw);
    state.counters["work_wall_ms"] = Median(wall);
    state.counters["max_frame_ms"] = Median(maxFrame);
    state.counters["worst_max_frame_ms"] = *std::max_element(maxFrame.begin(), maxFrame.end());
    state.counters["frames"] = Median(frames);
    if (inProgress) {
        state.counters["cold_work_cpu_ms"] = g_cold.cpuMs;
        state.counters["cold_max_frame_ms"] = g_cold.maxFrameMs;
    }
}

void BM_TitleToPlay_GameInProgress(benchmark::State& state) {
    RunChanges(state, true);
}
BENCHMARK(BM_TitleToPlay_GameInProgress)->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_TitleToPlay_FreshGame(benchmark::State& state) {
    RunChanges(state, false);
}
BENCHMARK(BM_TitleToPlay_FreshGame)->Unit(benchmark::kMillisecond)->Iterations(15);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);
    Game game;
    if (!game.Build() || !game.Measure(true, g_cold)) {
        std::fprintf(stderr, "SceneChangeBench: %s\n", game.error.c_str());
        return 1;
    }
    g_game = &game;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
