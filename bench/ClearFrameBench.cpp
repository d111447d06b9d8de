// The heaviest frames of play: a landing that clears two lines and sets off two chained boom
// blocks while every kind of effect plays. For each run the play screen is opened on the same
// stored board, the piece lands, and every frame of the clearing is timed (game logic: one
// engine frame) and drawn by the software renderer at 540 × 960. Reported: the median frame,
// the heaviest frame (the median over the runs of each run's slowest frame), and how many block
// and effect objects the pools made during the runs after the first (0: nothing is allocated
// once the pools are warm).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/headless/OffscreenRenderer.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/OnBoardBlock.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/SdbLoader.h"
#include "services/effects/EffectManager.h"
#include "services/skin/SkinManager.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/InGameScene.h"

namespace {

using KQ::Logic::OnBlockType;

// Rows 8 and 9 full but for column 9; a boom in row 9 sweeps its column and meets a second boom
// in row 3, which sweeps that row; layer blocks here and there.
const char* const kBoard[10] = {
    "..........", "..........", "..........", "NNBNNN....", "..N.......",
    "..N.......", "..N.......", "..N.......", "NLNNNLNNN.", "NNBNNNNLN.",
};

OnBlockType KindOf(char c) {
    return KQ::Logic::OnBlockTypeOfLetter(c);
}

struct Play {
    std::filesystem::path dir;
    KQ::Scene::InGameScene* scene = nullptr;
    std::unique_ptr<engine::headless::OffscreenRenderer> renderer;
    std::string error;

    bool Build() {
        engine::Screen::SetSize(540, 960);
        engine::Random::Seed(11);
        auto& eng = engine::Engine::Get();
        eng.SetDrawEnabled(false);
        engine::AudioDevice::Install(std::make_unique<engine::NullAudioDevice>());
        engine::Resources::SetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "resources");
        if (!KQ::Sdb::SdbLoader::LoadAll(error)) return false;
        char tmpl[] = "/tmp/blockyard-clearbench-XXXXXX";
        if (!mkdtemp(tmpl)) {
            error = "cannot make a temporary folder";
            return false;
        }
        dir = tmpl;
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        KQ::SoundManager::Instance()->InitSoundManager();
        KQ::SoundManager::Instance()->WaitForSounds();  // no synthesis inside a timed frame
        KQ::SkinManager::Instance()->InitSkinManager();
        auto* ui = eng.Root().AddChild<engine::Node>("UI");
        KQ::UI::PopupManager::Instance()->CreatePopupLayer(*ui);
        KQ::UI::PopupManager::Instance()->InitPopupManager();
        scene = ui->AddChild<KQ::Scene::InGameScene>();
        scene->PreInit();
        auto* effects = KQ::EffectManager::Instance();
        effects->CreateEffectLayers(*scene, *ui);
        effects->PreInit();
        renderer = std::make_unique<engine::headless::OffscreenRenderer>(540, 960);
        return renderer->Ok();
    }

    /// Stores the prepared game and opens the screen on it; returns when play runs.
    bool Open() {
        const auto* setting = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get();
        KQ::GameSituation game = KQ::GameSituation::MakeDefault(setting->changeCount);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (KindOf(kBoard[y][x]) != OnBlockType::None)
                    (*game.boardData)[x][y] = {KindOf(kBoard[y][x]), (x * 7 + y * 3) % 18};
        game.saveInGameData->currScore = 1840;
        game.saveInGameData->breakLineCount = 37;
        game.saveInGameData->specialGaugeCount = 5;
        KQ::GameDataManager2::Instance()->SaveDataToJson(KQ::DataType::GameSituation, game);
        scene->Open();
        for (int f = 0; f < 600 && !scene->IsPlaying(); ++f) engine::Engine::Get().RunFrame(1.f / 60);
        return scene->IsPlaying();
    }

    /// Lands a vertical domino on (9, 8)-(9, 9): rows 8 and 9 are full.
    bool Land() {
        auto* board = scene->Board();
        KQ::Logic::GameBoard::BlockGrid piece(1, std::vector<KQ::Logic::OnBoardBlock*>(2));
        for (auto*& b : piece[0]) {
            b = board->blockPool->GetBlock(OnBlockType::NormalBlock);
            b->InitOnBoardBlock(2, KQ::Logic::BlockBase::GetSkinSprite(OnBlockType::NormalBlock, 2),
                                board->fallingTrs);
        }
        const engine::Vec2 a = board->GetBoardLocalPosByPos({9, 8});
        const engine::Vec2 z = board->GetBoardLocalPosByPos({9, 9});
        board->UpdateShape(piece, 2, board->TransformPoint((a + z) * 0.5f));
        return board->CheckingBoard(piece);
    }

    /// Every block and effect object the pools have made (all of them are back in their pools
    /// when this is asked, but for blocks still handed out).
    size_t PooledObjects() const {
        auto* blocks = scene->Board()->blockPool;
        size_t n = blocks->blockList.size();
        for (const auto* pool :
             {blocks->normalBlockPool.get(), blocks->boomBlockPool.get(), blocks->layer2BlockPool.get()})
            if (pool) n += static_cast<size_t>(pool->GetCurPoolCount());
        for (int t = 0; t < KQ::kEffectTypeCount; ++t)
            if (auto* pool = KQ::EffectManager::Instance()->GetPool(static_cast<KQ::EffectType>(t)))
                n += static_cast<size_t>(pool->GetCurPoolCount());
        return n;
    }
};

Play* g_play = nullptr;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_ClearingFrames(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    auto& eng = engine::Engine::Get();
    std::vector<double> logic, draw;                  // every frame of every run
    std::vector<double> heaviestLogic, heaviestDraw;  // the slowest frame of each run
    size_t warmPooled = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!g_play->Open()) {
            state.SkipWithError("the screen did not start");
            return;
        }
        auto* sound = KQ::SoundManager::Instance();
        const int boomsBefore = sound->PlayCount(KQ::EffectSound::Boom_2);
        state.ResumeTiming();
        if (!g_play->Land()) {
            state.SkipWithError("the piece did not land");
            return;
        }
        // every kind of effect plays over the clearing
        auto* fx = KQ::EffectManager::Instance();
        const engine::Vec3 centre = g_play->scene->Board()->Position();
        for (int t = 0; t < KQ::kEffectTypeCount; ++t)
            fx->FireEffect(static_cast<KQ::EffectType>(t), {centre.x, centre.y}, 0);
        // the whole clearing: waves, two boom passes, falls, the score, the words
        double runLogic = 0, runDraw = 0;
        for (int f = 0; f < 150; ++f) {
            const auto t0 = Clock::now();
            eng.RunFrame(1.f / 60);
            const auto t1 = Clock::now();
            engine::DrawList list;
            eng.BuildDrawList(list);
            g_play->renderer->Render(list);
            const auto t2 = Clock::now();
            logic.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            draw.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            runLogic = std::max(runLogic, logic.back());
            runDraw = std::max(runDraw, draw.back());
        }
        heaviestLogic.push_back(runLogic);
        heaviestDraw.push_back(runDraw);
        state.PauseTiming();
        if (sound->PlayCount(KQ::EffectSound::Boom_2) - boomsBefore != 2) {
            state.SkipWithError("the clearing did not set off both boom blocks");
            return;
        }
        g_play->scene->DismissDone();
        for (int f = 0; f < 240; ++f) eng.RunFrame(1.f / 60);  // every effect back in its pool
        if (runs++ == 0) warmPooled = g_play->PooledObjects();
        state.ResumeTiming();
    }
    state.counters["frame_logic_ms"] = Median(logic);
    state.counters["frame_draw_ms"] = Median(draw);
    state.counters["heaviest_logic_ms"] = Median(heaviestLogic);
    state.counters["heaviest_draw_ms"] = Median(heaviestDraw);
    state.counters["made_after_warm"] =
        static_cast<double>(g_play->PooledObjects()) - static_cast<double>(warmPooled);
}
BENCHMARK(BM_ClearingFrames)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);
    Play play;
    if (!play.Build()) {
        std::fprintf(stderr, "ClearFrameBench: %s\n", play.error.c_str());
        return 1;
    }
    g_play = &play;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(play.dir, ec);
    return 0;
}
