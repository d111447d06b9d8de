// The special gauge on the play screen: it fills with cleared lines, drops one boom block when
// full, and the drop is stored at once.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/StateDump.h"
#include "engine/headless/OffscreenRenderer.h"
#include "logic/BoardText.h"
#include "logic/BoomBlock.h"
#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "services/skin/SkinManager.h"
#include "ui/UiTestFixture.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/InGameScene.h"
#include "ui/scene/PlaySceneFixture.h"
#include "ui/scene/SpecialGauge.h"

namespace KQ::Test {
namespace {

using KQ::Logic::IntVec2;
using KQ::Logic::OnBlockType;
using KQ::Logic::Test::Rows;

// Three rows short of their last cell and one plain block of shape 5 below them: a three-line
// piece in column 9 clears the rows and leaves that block as the only plain block.
const Rows kThreeLinesAndOneBlock = {
    "NNNNNNNNN.", "NNNNNNNNN.", "NNNNNNNNN.", "..........", "..........",
    "..........", "..........", "..........", "..........", "N.........",
};

class SpecialGaugeTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        BuildScene();
        // the scene's own gauge, above the board and drawn after it, so its star flies over blocks
        gauge = scene->Gauge();
    }

    /// Opens the play screen on a stored game with this board (every block of shape 5) and
    /// gauge count, as the controller starts a game: gauge reset, play, gauge from the record.
    void Start(const Rows& rows, int32_t gaugeCount) {
        KQ::GameSituation game = KQ::GameSituation::MakeDefault(3);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) (*game.boardData)[x][y] = {KQ::Logic::Test::KindOf(rows[y][x]), 5};
        game.saveInGameData->specialGaugeCount = gaugeCount;
        KQ::GameDataManager2::Instance()->SaveDataToJson(KQ::DataType::GameSituation, game);
        gauge->BeforeInit();
        scene->Open();
        for (int f = 0; f < 300 && !scene->IsPlaying(); ++f) Frames(1);  // the entrance
        RunFor(0.25f);
        gauge->InitSpecialGauge(data->specialGaugeCount);
        RunFor(0.5f);
    }

    /// Lands a straight vertical piece of `length` plain blocks of shape 2 with its top on `t`.
    bool DropColumn(int length, IntVec2 t) {
        auto* board = scene->Board();
        KQ::Logic::GameBoard::BlockGrid piece(1, std::vector<KQ::Logic::OnBoardBlock*>(length));
        for (auto*& b : piece[0]) {
            b = board->blockPool->GetBlock(OnBlockType::NormalBlock);
            b->InitOnBoardBlock(2, nullptr, nullptr);
        }
        const engine::Vec2 a = board->GetBoardLocalPosByPos(t);
        const engine::Vec2 z = board->GetBoardLocalPosByPos({t.x, t.y + length - 1});
        board->UpdateShape(piece, 2, board->TransformPoint((a + z) * 0.5f));
        return board->CheckingBoard(piece);
    }

    /// What the board's clearing animation does once the blocks have broken, when the gauge is full.
    engine::CoHandle RunFullGaugeRoutine() { return gauge->StartCo(gauge->MaxRoutine(0.7f), "MaxRoutine"); }

    int BoomBlocksHandedOut() const {
        int n = 0;
        for (auto* b : scene->Board()->blockPool->blockList) n += b->blockType == OnBlockType::BoomBlock;
        return n;
    }

    KQ::UI::SpecialGauge* gauge = nullptr;
};

TEST_F(SpecialGaugeTest, NineAndThreeLinesDropOneBoomBlockOfItsColourStoredAtOnceWithTheGaugeAtZero) {
    Start(kThreeLinesAndOneBlock, 9);
    auto* board = scene->Board();
    KQ::Logic::OnBoardBlock* old = board->GetBlockByOnBoard({0, 9});
    ASSERT_NE(old, nullptr);
    const engine::SpritePtr oldSprite = old->oriSprite;
    store->gameStores.clear();

    ASSERT_TRUE(DropColumn(3, {9, 0}));
    // full at 12 lines: the count is 0 at once (not 2) and the bar shows a full gauge
    EXPECT_TRUE(gauge->IsMax);
    EXPECT_EQ(data->specialGaugeCount, 0);
    EXPECT_EQ(engine::StateDump::Build()["gauge"],
              (nlohmann::json{{"count", 10}, {"max", 10}, {"isMax", true}, {"almostFull", true}}));
    RunFor(0.5f);

    // the clearing's animation runs the full gauge's drop once its blocks have broken
    RunFor(0.75f);  // the gauge has emptied and the star is on its way
    EXPECT_FALSE(gauge->IsMax);
    EXPECT_TRUE(gauge->starImage->ActiveInHierarchy());
    EXPECT_FALSE(gauge->gaugeParticle->IsPlaying()) << "the emptying is silent";
    // the drop is stored as it is decided: one store, the boom block on the board's only plain
    // block with that block's shape, and the emptied gauge
    ASSERT_EQ(store->gameStores.size(), 1u) << "a kill during the flight would lose the earned block";
    const auto stored = nlohmann::json::parse(store->gameStores[0]);
    EXPECT_EQ(stored["boardData"][0][9], (nlohmann::json{{"onBlockType", 2}, {"shapeID", 5}}));
    EXPECT_EQ(stored["saveInGameData"]["specialGaugeCount"], 0);
    EXPECT_EQ(KQ::Logic::Test::RowsOfRecord(board->saveBlockData)[9], "B.........");

    RunFor(1.2f);
    auto* boom = dynamic_cast<KQ::Logic::BoomBlock*>(board->GetBlockByOnBoard({0, 9}));
    ASSERT_NE(boom, nullptr) << "the boom block has not replaced the plain one";
    EXPECT_TRUE(boom->ActiveInHierarchy());
    EXPECT_EQ(boom->shapeID, 5);
    EXPECT_EQ(boom->oriSprite, oldSprite) << "the boom block keeps the plain block's colour";
    EXPECT_EQ(boom->blockBG->GetSprite(), oldSprite);
    EXPECT_EQ(BoomBlocksHandedOut(), 1);
    EXPECT_FALSE(gauge->starImage->ActiveInHierarchy());
    EXPECT_EQ(EffectCount("SpawnBoomBlock_1"), 1);
    EXPECT_EQ(EffectCount("SpawnBoomBlock_2"), 1);
    EXPECT_EQ(data->specialGaugeCount, 0);
    EXPECT_EQ(engine::StateDump::Build()["gauge"],
              (nlohmann::json{{"count", 0}, {"max", 10}, {"isMax", false}, {"almostFull", false}}));
    EXPECT_EQ(store->gameStores.size(), 1u);
}

TEST_F(SpecialGaugeTest, AStoreBeforeTheDropKeepsTheGaugeFullSoTheEarnedBlockIsNotLost) {
    Start(kThreeLinesAndOneBlock, 9);
    ASSERT_TRUE(DropColumn(3, {9, 0}));
    ASSERT_TRUE(gauge->IsMax);
    // the app goes to the background (or the game is stored for another reason) before the drop
    store->gameStores.clear();
    scene->ingameController->SaveInGameData();
    ASSERT_EQ(store->gameStores.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(store->gameStores[0])["saveInGameData"]["specialGaugeCount"], 10)
        << "a kill now would resume with an empty gauge and no boom block";

    // killed here (the screen goes as a kill leaves it: stored, nothing dropped): the next start
    // shows the gauge full and keeps the block pending
    scene->DismissDone();
    EXPECT_EQ(nlohmann::json::parse(store->gameStores.back())["saveInGameData"]["specialGaugeCount"], 10);
    scene->Destroy();
    Frames(1);
    KQ::Logic::InGameData::ResetForTests();
    data = KQ::Logic::InGameData::Instance();
    scene = Root().AddChild<KQ::Scene::InGameScene>();
    scene->PreInit();
    gauge = scene->Gauge();
    scene->Open();
    for (int f = 0; f < 300 && !scene->IsPlaying(); ++f) Frames(1);
    EXPECT_TRUE(gauge->IsMax) << "the resumed gauge is full: its block drops after the next clear";
    EXPECT_EQ(engine::StateDump::Build()["gauge"]["isMax"], true);
}

TEST_F(SpecialGaugeTest, APendingDropIsMadeOnceAfterTheNextClearing) {
    // rows 0-2 and row 5 one cell short of full, and one more plain block
    Rows rows = kThreeLinesAndOneBlock;
    rows[5] = "NNNNNNNNN.";
    struct Case {
        const char* what;
        int32_t storedCount;
        bool cutShort;  // the filling clearing's animation stops before its drop
    };
    for (const Case c : {Case{"a game stored with its gauge full", 10, false},
                         Case{"a clearing cut short before its drop", 9, true}}) {
        SCOPED_TRACE(c.what);
        KQ::GameSituation game = KQ::GameSituation::MakeDefault(3);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) (*game.boardData)[x][y] = {KQ::Logic::Test::KindOf(rows[y][x]), 5};
        game.saveInGameData->specialGaugeCount = c.storedCount;
        KQ::GameDataManager2::Instance()->SaveDataToJson(KQ::DataType::GameSituation, game);
        OpenAndPlay();
        if (c.cutShort) {
            ASSERT_TRUE(DropColumn(3, {9, 0}));
            ASSERT_TRUE(gauge->IsMax);
            RunFor(0.3f);
            auto* controller = scene->ingameController;
            controller->StopCo(controller->LineClearCo);
            ASSERT_EQ(BoomBlocksHandedOut(), 0);
        }
        EXPECT_TRUE(gauge->IsMax) << "the drop is pending";

        ASSERT_TRUE(DropColumn(1, {9, 5}));  // one line
        RunFor(4);

        EXPECT_EQ(BoomBlocksHandedOut(), 1) << "one boom block: neither lost nor dropped twice";
        const Rows after = KQ::Logic::Test::RowsOfRecord(scene->Board()->saveBlockData);
        int booms = 0;
        for (const auto& r : after) booms += static_cast<int>(std::count(r.begin(), r.end(), 'B'));
        EXPECT_EQ(booms, 1);
        EXPECT_FALSE(gauge->IsMax);
        EXPECT_EQ(data->specialGaugeCount, 1) << "the line of the clearing that dropped it is kept";
        const auto stored = nlohmann::json::parse(store->GetString("GameSituation"));
        EXPECT_EQ(stored["saveInGameData"]["specialGaugeCount"], 1);
        scene->DismissDone();
    }
}

TEST_F(SpecialGaugeTest, WithoutAPlainBlockNothingIsDroppedAndTheStarGoesOut) {
    struct Case {
        const char* what;
        Rows rows;
    };
    Rows onlySpecial(10, "..........");
    onlySpecial[9] = "BL........";
    const Case cases[] = {{"an empty board", Rows(10, "..........")},
                          {"boom and layer blocks only", onlySpecial}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.rows, 0);
        const int booms = BoomBlocksHandedOut();
        store->gameStores.clear();
        engine::LogCapture log;

        RunFullGaugeRoutine();
        RunFor(2.5f);

        EXPECT_TRUE(log.Contains("CATCH!!"));
        EXPECT_EQ(KQ::Logic::Test::RowsOfRecord(scene->Board()->saveBlockData), c.rows);
        EXPECT_TRUE(store->gameStores.empty());
        EXPECT_EQ(BoomBlocksHandedOut(), booms);
        EXPECT_FALSE(gauge->starImage->ActiveInHierarchy());
        EXPECT_FALSE(gauge->spawnParticle->IsPlaying());
        EXPECT_EQ(EffectCount("SpawnBoomBlock_1"), 0);
        scene->DismissDone();
    }
}

TEST_F(SpecialGaugeTest, LeavingOrStoppingADropHalfWayKeepsTheBlockAndLeavesNoBlockOut) {
    Start(kThreeLinesAndOneBlock, 9);
    ASSERT_TRUE(DropColumn(3, {9, 0}));
    RunFor(0.5f);
    RunFor(0.7f + 0.5f);                  // the clearing's animation drops the boom block
    ASSERT_EQ(BoomBlocksHandedOut(), 1);  // the new block waits, hidden, for the star
    store->gameStores.clear();

    scene->DismissDone();
    ASSERT_EQ(store->gameStores.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(store->gameStores[0])["boardData"][0][9]["onBlockType"], 2);
    RunFor(1);
    EXPECT_EQ(BoomBlocksHandedOut(), 0) << "the waiting boom block went back to the pool";
    EXPECT_FALSE(gauge->starImage->ActiveInHierarchy());

    // a drop stopped half way lands at once: the block node follows the board value
    Start(kThreeLinesAndOneBlock, 9);
    ASSERT_TRUE(DropColumn(3, {9, 0}));
    RunFor(0.5f);
    RunFor(0.7f + 0.5f);
    auto* controller = scene->ingameController;
    controller->StopCo(controller->LineClearCo);  // the clearing, and the drop inside it, stop
    auto* boom = dynamic_cast<KQ::Logic::BoomBlock*>(scene->Board()->GetBlockByOnBoard({0, 9}));
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->ActiveInHierarchy());
    EXPECT_EQ(BoomBlocksHandedOut(), 1);

    // and the screen itself may go in the middle of a drop
    Start(kThreeLinesAndOneBlock, 0);
    RunFullGaugeRoutine();
    RunFor(0.7f + 0.5f);
    scene->Destroy();
    Frames(3);
}

TEST_F(SpecialGaugeTest, TheRingShowsOneOrTwoBelowTheTopAndAtTheTopButNeverAtZero) {
    Start(Rows(10, ".........."), 0);
    struct Case {
        int32_t count;
        bool ring;
    };
    for (const Case c :
         {Case{0, false}, Case{7, false}, Case{8, true}, Case{9, true}, Case{10, true}, Case{3, false}}) {
        SCOPED_TRACE(c.count);
        gauge->InitSpecialGauge(c.count);  // silent, as a resumed game
        RunFor(0.6f);
        EXPECT_EQ(gauge->IsAlmostFull(), c.ring);
        EXPECT_FLOAT_EQ(gauge->circleImage->Alpha(), c.ring ? 1.f : 0.f);
        EXPECT_EQ(gauge->gaugeAnimator->CurrentState(), c.ring ? "FullAnim" : "None");
    }
}

TEST_F(SpecialGaugeTest, AResumedCountFillsTheBarSilently) {
    Start(Rows(10, ".........."), 0);
    audio->ClearLog();
    gauge->BeforeInit();
    gauge->InitSpecialGauge(7);
    EXPECT_FLOAT_EQ(gauge->slider->FillAmount(), 0.f);
    RunFor(0.15f);
    EXPECT_GT(gauge->slider->FillAmount(), 0.f);
    EXPECT_LT(gauge->slider->FillAmount(), 0.7f);
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(gauge->slider->FillAmount(), 0.7f);
    EXPECT_FALSE(gauge->gaugeParticle->IsPlaying());
    EXPECT_EQ(gauge->gaugeParticle->ParticleCount(), 0);
    EXPECT_FLOAT_EQ(gauge->sliderOutLine->Alpha(), 0.f);
    EXPECT_FLOAT_EQ(gauge->lightImage->Alpha(), 0.f);
    EXPECT_TRUE(audio->PlayedEffects().empty());
    // before the next game starts the gauge takes no updates
    gauge->BeforeInit();
    data->SpecialGaugeCount(4);
    RunFor(0.7f);
    EXPECT_FLOAT_EQ(gauge->slider->FillAmount(), 0.f);
}

TEST_F(SpecialGaugeTest, AGainOfThreeOrMorePlaysTheLineEffectEvenRightAfterADrop) {
    Start(kThreeLinesAndOneBlock, 0);
    struct Case {
        int32_t from, to;
        int effects;
    };
    for (const Case c : {Case{0, 3, 1}, Case{0, 2, 0}, Case{4, 6, 0}, Case{2, 7, 1}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        gauge->InitSpecialGauge(c.from);
        RunFor(0.4f);
        audio->ClearLog();
        data->SpecialGaugeCount(c.to);  // a clearing
        EXPECT_TRUE(gauge->gaugeParticle->IsPlaying());
        RunFor(1.5f);
        EXPECT_EQ(EffectCount("GaugeEffect"), c.effects);
        EXPECT_FLOAT_EQ(gauge->slider->FillAmount(), c.to / 10.f);
        EXPECT_FALSE(gauge->gaugeParticle->IsPlaying());
    }

    // the gauge fills, drops its block and empties silently; the next gain of 3 is big again
    gauge->InitSpecialGauge(8);
    data->SpecialGaugeCount(10);
    RunFor(0.5f);
    RunFullGaugeRoutine();
    RunFor(2.5f);
    ASSERT_EQ(BoomBlocksHandedOut(), 1);
    audio->ClearLog();
    data->SpecialGaugeCount(3);
    RunFor(1.5f);
    EXPECT_EQ(EffectCount("GaugeEffect"), 1);
}

// Renders the play screen with the gauge almost full and with the star in flight. The pictures
// go to the test's temporary folder (kept for a look); the checks read a few pixels of them.
TEST_F(SpecialGaugeTest, ScreenshotsOfTheAlmostFullGaugeAndOfTheStarInFlight) {
    Rows rows = kThreeLinesAndOneBlock;
    rows[9] = "N..N..NN..";
    Start(rows, 9);
    RunFor(0.6f);
    const auto shoot = [](const std::string& name) {
        engine::DrawList list;
        engine::Engine::Get().BuildDrawList(list);
        auto r = std::make_unique<engine::headless::OffscreenRenderer>(engine::Screen::Width(),
                                                                       engine::Screen::Height());
        EXPECT_TRUE(r->Ok()) << r->Error();
        r->Render(list);
        const std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
        EXPECT_TRUE(r->SavePng(path)) << path;
        std::printf("screenshot: %s\n", path.c_str());
        return r;
    };
    const auto pixelAt = [](const engine::headless::OffscreenRenderer& r, engine::Vec2 world) {
        return r.GetPixel(static_cast<int>(world.x), static_cast<int>(world.y));
    };

    auto full = shoot("blockyard-gauge-almost-full.png");
    // the fill runs to 90 % of the bar: orange at 85 %, the dark back at 93 %
    const auto along = [this](float f) { return gauge->slider->TransformPoint({-360 + 720 * f, 0}); };
    const engine::Color filled = pixelAt(*full, along(0.85f));
    const engine::Color empty = pixelAt(*full, along(0.93f));
    EXPECT_GT(filled.r, 0.9f);
    EXPECT_GT(filled.r - filled.b, 0.5f);
    EXPECT_LT(empty.r, 0.5f);
    // the almost-full ring around the star icon, above it
    const engine::Color ring = pixelAt(*full, gauge->circleImage->TransformPoint({0, 71}));
    EXPECT_GT(ring.r, 0.8f);
    EXPECT_GT(ring.g, 0.6f);

    ASSERT_TRUE(DropColumn(3, {9, 0}));
    RunFor(0.4f);
    RunFor(0.7f + 0.45f);  // the clearing drops the boom block: the star is about half way
    auto flight = shoot("blockyard-gauge-star-flight.png");
    const engine::Vec3 star = gauge->starImageTrs->Position();
    // the star's upper point, above the white glint at its heart
    const engine::Color starPixel = pixelAt(*flight, {star.x, star.y + 38});
    EXPECT_GT(starPixel.r, 0.9f);
    EXPECT_GT(starPixel.g, 0.8f);
    EXPECT_LT(starPixel.b, 0.6f);
    EXPECT_LT(star.y, gauge->TransformPoint({0, 0}).y - 100) << "the star has left the gauge";
}

}  // namespace
}  // namespace KQ::Test
