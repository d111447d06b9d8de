// The puzzle core's hot paths on the play screen's own scene (canvas, block pool, board, tray,
// in-game controller), with the shipped tables and a real SQLite store in a temporary folder:
//  - which kinds could land, with the whole catalogue unlocked, on a half-full board;
//  - one drag frame of the preview, the held piece completing a row;
//  - storing the game (JSON text plus one durable SQLite commit).
//
// The saved game the scene starts from: 50 of 100 cells filled in an irregular pattern that
// leaves room for most kinds but not for the 3x3 square, the 5-long bar, the 2x3 block and the
// plus; the bottom row lacks exactly columns 3-5, and the first tray piece is the 3-long bar.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "lib/SingletonRegistry.h"
#include "logic/BoardRules.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/SdbLoader.h"
#include "services/skin/SkinManager.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/InGameScene.h"

namespace {

using KQ::Logic::GameBoard;
using KQ::Logic::InGameController;
using KQ::Logic::IntVec2;
using KQ::Logic::OnBlockType;
using KQ::Logic::SaveShapeData;
using KQ::Logic::ShapeGenerator;

constexpr const char* kBoard[10] = {
    "##.#..#..#",  //
    "#..##.#..#",  //
    ".#..##..#.",  //
    "##.#...##.",  //
    "..##.#.#.#",  //
    "#.#..##..#",  //
    ".##.#..#.#",  //
    "#..#..#.#.",  //
    "..#.##..##",  //
    "###...####",  // the held bar fills columns 3-5 of this row
};
constexpr IntVec2 kTarget{3, 9};
// kinds 10, 12, 14, 16 find no room; kind 0 is barred from the landing test by the setting
constexpr size_t kExpectedCanLand = 13;

SaveShapeData TrayPiece(int shapeID, const std::vector<std::string>& rows) {
    SaveShapeData s;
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

struct Scene {
    std::filesystem::path dir;
    KQ::Scene::InGameScene* scene = nullptr;
    GameBoard* board = nullptr;
    ShapeGenerator* generator = nullptr;
    InGameController* controller = nullptr;
    std::string error;

    bool Build() {
        engine::Screen::SetSize(1080, 1920);
        engine::Random::Seed(7);
        auto& eng = engine::Engine::Get();
        eng.SetDrawEnabled(false);
        engine::AudioDevice::Install(std::make_unique<engine::NullAudioDevice>());

        engine::Resources::SetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "resources");
        if (!KQ::Sdb::SdbLoader::LoadAll(error)) return false;

        char tmpl[] = "/tmp/blockyard-puzzlebench-XXXXXX";
        if (!mkdtemp(tmpl)) {
            error = "cannot make a temporary folder";
            return false;
        }
        dir = tmpl;
        engine::PrefStore::Install(std::make_unique<engine::SqlitePrefStore>(dir / "prefs.sqlite3"));

        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        KQ::SoundManager::Instance()->InitSoundManager();
        KQ::SoundManager::Instance()->WaitForSounds();  // no synthesis inside a timed frame
        KQ::SkinManager::Instance()->InitSkinManager();

        // the saved game the screen resumes
        const auto* setting = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get();
        KQ::GameSituation game = KQ::GameSituation::MakeDefault(setting->changeCount);
        int filled = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                if (kBoard[y][x] == '#') {
                    (*game.boardData)[x][y] = {OnBlockType::NormalBlock, (x * 7 + y * 3) % 18};
                    ++filled;
                }
        if (filled != 50) {
            error = "the board must hold 50 blocks";
            return false;
        }
        *game.shapeDataList = {TrayPiece(3, {"###"}), TrayPiece(1, {"##"}), TrayPiece(5, {"#.", "##"})};
        game.saveInGameData->currScore = 1840;
        game.saveInGameData->breakLineCount = 37;
        KQ::GameDataManager2::Instance()->SaveDataToJson(KQ::DataType::GameSituation, game);

        // the play screen, built and wired as the game builds it
        auto* ui = eng.Root().AddChild<engine::Node>("UI");
        KQ::UI::PopupManager::Instance()->CreatePopupLayer(*ui);
        KQ::UI::PopupManager::Instance()->InitPopupManager();
        scene = ui->AddChild<KQ::Scene::InGameScene>();
        scene->PreInit();
        scene->Open();
        board = scene->Board();
        generator = scene->Generator();
        controller = scene->ingameController;
        for (int i = 0; i < 60; ++i) eng.RunFrame(1.f / 60.f);  // the slide-ins end

        if (generator->shapeList.size() != 3 || generator->shapeList[0]->shapeID != 3) {
            error = "the saved tray was not resumed";
            return false;
        }
        if (board->GetBoardState().BlockCount() != 50) {
            error = "the saved board was not resumed";
            return false;
        }
        return true;
    }

    void TearDown() {
        engine::Engine::Get().Reset();
        KQ::Util::SingletonRegistry::ResetAllForTests();
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

Scene* g_scene = nullptr;

void BM_UpdateCanLandShapeData(benchmark::State& state) {
    ShapeGenerator* gen = g_scene->generator;
    gen->SetCanUseShapeList(1000);
    if (gen->canUseShapes.size() != gen->totalShapes.size()) {
        state.SkipWithError("not every kind is unlocked at 1000 lines");
        return;
    }
    gen->UpdateCanLandShapeData();
    if (gen->canLandShapeList.size() != kExpectedCanLand) {
        state.SkipWithError(
            ("unexpected kinds that can land: " + std::to_string(gen->canLandShapeList.size())).c_str());
        return;
    }
    for (auto _ : state) {
        gen->UpdateCanLandShapeData();
        benchmark::DoNotOptimize(gen->canLandShapeList.data());
        benchmark::ClobberMemory();
    }
    state.counters["kinds"] = static_cast<double>(gen->canUseShapes.size());
    state.counters["canLand"] = static_cast<double>(gen->canLandShapeList.size());
    gen->SetCanUseShapeList(KQ::Logic::InGameData::Instance()->breakLineCount);
    gen->UpdateCanLandShapeData();
}
BENCHMARK(BM_UpdateCanLandShapeData)->Unit(benchmark::kMicrosecond);

void BM_UpdateShapeDragFrame(benchmark::State& state) {
    GameBoard* board = g_scene->board;
    KQ::Logic::Shape* shape = g_scene->generator->shapeList[0];
    const engine::Vec2 savedPos = shape->LocalPosition().XY();
    // the bar's centre over its target cells, as a drag holds it
    const engine::Vec2 a = board->GetBoardLocalPosByPos(kTarget);
    const engine::Vec2 b = board->GetBoardLocalPosByPos(
        {kTarget.x + shape->GridWidth() - 1, kTarget.y + shape->GridHeight() - 1});
    const engine::Vec2 w = board->TransformPoint((a + b) * 0.5f);
    shape->SetPosition({w.x, w.y, 0});

    board->UpdateShape(shape);
    std::vector<int> vertical, horizontal;
    KQ::Logic::BoardRules::GetFullLines(board->GetBoardState(), board->previewPosList, vertical, horizontal);
    if (board->isExceptionBlock || !(board->_closeBoardBlockMinPos == kTarget) ||
        board->previewPosList.size() != 3 || horizontal.size() != 1 || !vertical.empty()) {
        state.SkipWithError("the held bar does not preview a completed row");
        board->ClearBoardAndBlockColor();
        shape->SetLocalPosition({savedPos.x, savedPos.y, 0});
        return;
    }
    for (auto _ : state) {
        board->UpdateShape(shape);
        benchmark::ClobberMemory();
    }
    board->ClearBoardAndBlockColor();
    board->_closeBoardBlockMinPos = IntVec2::None();
    shape->SetLocalPosition({savedPos.x, savedPos.y, 0});
}
BENCHMARK(BM_UpdateShapeDragFrame)->Unit(benchmark::kMicrosecond);

void BM_SaveInGameData(benchmark::State& state) {
    InGameController* controller = g_scene->controller;
    controller->SaveInGameData();
    size_t bytes = engine::PrefStore::Current().GetString("GameSituation").size();
    // each store differs from the one before, as after a placement (a store of the text the
    // file holds already writes nothing)
    const int32_t booms = controller->spawnBoomCount;
    for (auto _ : state) {
        ++controller->spawnBoomCount;
        controller->SaveInGameData();
    }
    controller->spawnBoomCount = booms;
    state.counters["jsonBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveInGameData)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    engine::Log::SetEnabled(false);
    Scene scene;
    if (!scene.Build()) {
        std::fprintf(stderr, "PuzzleBench: %s\n", scene.error.c_str());
        scene.TearDown();
        return 1;
    }
    g_scene = &scene;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene = nullptr;
    scene.TearDown();
    return 0;
}
