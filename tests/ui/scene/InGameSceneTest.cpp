// The play scene on the headless engine: what it wires, what it stores and what it leaves
// behind when it goes.
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/StateDump.h"
#include "engine/Text.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "sdb/GameSetting.h"
#include "services/skin/SkinManager.h"
#include "types/CongTextType.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/CongText.h"
#include "ui/scene/InGameScene.h"
#include "ui/scene/PlaySceneFixture.h"

namespace KQ::Test {
namespace {

class InGameSceneTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        BuildScene();
        OpenAndPlay();
    }
};

TEST_F(InGameSceneTest, ANewGameIsStoredOnceTogetherWithItsFirstTray) {
    auto* controller = scene->ingameController;
    ASSERT_TRUE(controller->isInit);
    store->gameStores.clear();

    controller->ResetGame();

    // one transaction: a kill at any moment resumes either the old game or the new one with the
    // tray the player is shown, never a fresh game waiting for a different deal
    ASSERT_EQ(store->gameStores.size(), 1u);
    const auto stored = nlohmann::json::parse(store->gameStores[0]);
    ASSERT_EQ(stored["shapeDataList"].size(), 3u);
    const auto dump = engine::StateDump::Build();
    for (size_t slot = 0; slot < 3; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_FALSE(dump["tray"][slot].is_null());
    }
    std::vector<int> storedIds, shownIds;
    for (const auto& piece : stored["shapeDataList"]) storedIds.push_back(piece["shapeID"].get<int>());
    for (auto* s : scene->Generator()->shapeList) shownIds.push_back(s->shapeID);
    EXPECT_EQ(storedIds, shownIds);

    // leaving the screen stores the game in progress, not the reset again
    store->gameStores.clear();
    scene->DismissDone();
    EXPECT_EQ(store->gameStores.size(), 1u);
}

TEST_F(InGameSceneTest, TheFirstTrayOfAFreshGameIsStoredAtOnce) {
    // nothing was stored before this start: the default game, then the tray dealt for it
    ASSERT_FALSE(store->gameStores.empty());
    const auto stored = nlohmann::json::parse(store->gameStores.back());
    std::vector<int> storedIds, shownIds;
    for (const auto& piece : stored["shapeDataList"]) storedIds.push_back(piece["shapeID"].get<int>());
    for (auto* s : scene->Generator()->shapeList) shownIds.push_back(s->shapeID);
    EXPECT_EQ(shownIds.size(), 3u);
    EXPECT_EQ(storedIds, shownIds) << "a kill before the first placement would deal another tray";
}

TEST_F(InGameSceneTest, TheIdleRotateHintPlaysUntilThePlayerTurnsAPieceThenNeverAgain) {
    auto* controller = scene->ingameController;
    ASSERT_NE(controller->rotateIconGroup, nullptr);
    auto hintShown = [controller] { return controller->rotateIconGroup->alpha > 0.5f; };
    // a player who has never turned a piece: the hint plays after the idle time, then hides
    EXPECT_FALSE(hintShown());
    RunFor(controller->showTimeRotateIcon + 0.3f);
    EXPECT_TRUE(hintShown());
    EXPECT_EQ(controller->rotateIconAni->CurrentState(), "Rotate_All");
    RunFor(3.5f);
    EXPECT_FALSE(hintShown()) << "the hint hides after its animation";

    // the first turn stops it for good
    auto* piece = scene->Generator()->shapeList.at(0);
    Tap(CentreOf(*piece));
    EXPECT_TRUE(KQ::GameDataManager2::Instance()->userInfo_Cache.isRotateOnce->val);
    bool shownAgain = false;
    for (int i = 0; i < 20 * 64 && !shownAgain; ++i) {
        Frames(1);
        shownAgain = hintShown();
    }
    EXPECT_FALSE(shownAgain);

    // the rotate-all hint still plays when the board asks for it
    controller->ScheduleRotateAllHint(4.f);
    RunFor(4.1f);
    EXPECT_TRUE(hintShown());
    RunFor(2.f);
    EXPECT_FALSE(hintShown());
}

TEST_F(InGameSceneTest, WhenTheSceneGoesNothingPointsIntoIt) {
    auto dump = engine::StateDump::Build();
    for (const char* field : {"board", "boardShapes", "tray", "score", "gameEndState", "coin", "popups"}) {
        SCOPED_TRACE(field);
        EXPECT_TRUE(dump.contains(field));
    }
    auto* controller = scene->ingameController;
    ASSERT_EQ(controller->gameBoard, scene->Board());
    scene->DismissDone();
    scene->Destroy();
    Frames(1);

    // the controller, the counters and the dump outlive the screen: none may keep a part of it
    EXPECT_EQ(controller->gameBoard, nullptr);
    EXPECT_EQ(controller->shapeGenerator, nullptr);
    EXPECT_EQ(controller->topArea, nullptr);
    dump = engine::StateDump::Build();
    EXPECT_FALSE(dump.contains("scene"));
    EXPECT_FALSE(dump.contains("board"));
    EXPECT_FALSE(dump.contains("tray"));
    KQ::Logic::InGameData::Instance()->BreakLineCount(5);  // the scene's lines text is gone
    KQ::Logic::InGameData::Instance()->Score(7);
}

TEST_F(InGameSceneTest, AControllerDrivenAfterItsSceneWentReachesNothingOfIt) {
    auto* controller = scene->ingameController;
    // the screen goes in the middle of a game, with a congratulation and the rotate-all hint on
    // their way
    controller->congTextCo =
        controller->RestartCo(controller->congTextCo,
                              controller->congText->ShowCongText(KQ::UI::CongTextType::Common), "congTextCo");
    controller->ScheduleRotateAllHint(0.2f);
    scene->Destroy();
    Frames(1);

    EXPECT_EQ(controller->bottomArea, nullptr);
    EXPECT_EQ(controller->buttonController, nullptr);
    EXPECT_EQ(controller->specialGauge, nullptr);
    EXPECT_EQ(controller->congText, nullptr);
    EXPECT_EQ(controller->rotateIconAni, nullptr);
    EXPECT_EQ(controller->rotateIconGroup, nullptr);
    EXPECT_EQ(controller->fallingParent, nullptr);
    EXPECT_EQ(data->_topArea, nullptr);
    EXPECT_FALSE(controller->isInit) << "no game runs without its screen";

    // what still reaches the controller and the counters touches nothing of the dead screen (the
    // sanitizer build reads any stale pointer)
    RunFor(1.5f);
    data->AddScoreLine(2, 0);
    data->AddScoreBlock(4, false);
    data->SpecialGaugeCount(3);
    controller->PlayRotateAllIconAnimation();
    controller->StartWaitAndPlayRotateAnimation();
    controller->OnApplicationPause(true);
    controller->OnApplicationPause(false);
    controller->OnReviveBoard();
    controller->OnGameEnd(true);
    RunFor(controller->showTimeRotateIcon + 2);
    controller->ReleaseGame(false);
}

TEST_F(InGameSceneTest, TheBoomCycleNearTheIntMaximumStopsThereInsteadOfWrapping) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    auto* controller = scene->ingameController;
    controller->gameSetting->ResetSpecialBlockCycle({});  // every cycle fires at the next clearing
    controller->spawnBoomCount = kMax;
    data->breakLineCount = kMax;
    controller->LineCheck(1);
    EXPECT_EQ(controller->spawnBoomCount, kMax);
    EXPECT_EQ(controller->gameSetting->GetSpecialNextClearLine().at(KQ::Logic::OnBlockType::BoomBlock), kMax);
}

TEST_F(InGameSceneTest, AResumedGameShowsItsScoreAndLinesAtOnce) {
    scene->DismissDone();
    KQ::GameSituation game = KQ::GameSituation::MakeDefault(3);
    game.saveInGameData->currScore = 1840;
    game.saveInGameData->breakLineCount = 37;
    KQ::GameDataManager2::Instance()->SaveDataToJson(KQ::DataType::GameSituation, game);

    scene->Open();
    UntilPlaying();
    auto* canvas = scene->CanvasRoot();
    auto text = [canvas](const char* path) {
        auto* t = dynamic_cast<engine::Text*>(canvas->FindPath(path));
        return t ? t->GetText() : std::string("(no text)");
    };
    EXPECT_EQ(text("TopArea/CurrScoreCell/ScoreText"), "1840");
    EXPECT_EQ(text("TopArea/Lines"), "Lines 37");
}

}  // namespace
}  // namespace KQ::Test
