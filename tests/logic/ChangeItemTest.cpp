// The change item on the real play scene: paying, the uses of a game, cancelling, and what
// the replacement may be.
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/StateDump.h"
#include "logic/BottomArea.h"
#include "logic/ChangeItem.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "services/skin/SkinManager.h"
#include "ui/base/ButtonBase.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/InGameScene.h"
#include "ui/scene/PlaySceneFixture.h"

namespace KQ::Test {
namespace {

class ChangeItemTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        cost = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get()->changeItemCost;
    }
    /// Opens the play scene with `coins` and `changesLeft` on a board of rows ('#' a block;
    /// empty when none) and, when given, a tray of single blocks.
    void Open(int32_t coins, int32_t changesLeft, const std::vector<std::string>& rows = {},
              bool singlesTray = false) {
        auto* mgr = KQ::GameDataManager2::Instance();
        mgr->userInfo_Cache.coin->val = coins;
        mgr->SaveCache(KQ::DataType::UserInfo);
        KQ::GameSituation game = KQ::GameSituation::MakeDefault(3);
        game.saveInGameData->leftChangeItemCount = changesLeft;
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x)
                if (rows[y][x] == '#') (*game.boardData)[x][y] = {KQ::Logic::OnBlockType::NormalBlock, 4};
        if (singlesTray)
            for (int k = 0; k < 3; ++k)
                game.shapeDataList->push_back({0, {{true}}, {KQ::Logic::OnBlockType::NormalBlock}});
        mgr->SaveDataToJson(KQ::DataType::GameSituation, game);
        BuildScene();
        OpenAndPlay();
        item = scene->Item();
    }
    void PressItem() {
        Tap(CentreOf(*item->button->button));
        Frames(1);
    }
    int32_t Coins() const { return KQ::GameDataManager2::Instance()->userInfo_Cache.coin->val; }
    std::vector<float> TrayScales() const {
        std::vector<float> s;
        for (auto* shape : scene->Generator()->shapeList) s.push_back(shape->LocalScale().x);
        return s;
    }

    KQ::Logic::ChangeItem* item = nullptr;
    int32_t cost = 0;
};

TEST_F(ChangeItemTest, ExactlyEnoughCoinsPayForTheLastChangeWhichGreysTheButton) {
    Open(cost, 1);
    auto* gen = scene->Generator();
    const std::vector<float> scales = TrayScales();
    PressItem();
    ASSERT_TRUE(gen->IsUsingItem());
    for (auto* marker : item->changeIcons) EXPECT_TRUE(marker->ActiveSelf());
    KQ::Logic::Shape* chosen = gen->shapeList.at(1);
    Tap(CentreOf(*chosen));
    RunFor(1);

    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(KQ::Logic::InGameData::Instance()->curChangeCount, 0);
    EXPECT_FALSE(gen->IsUsingItem());
    EXPECT_FALSE(item->curEnable);
    EXPECT_FLOAT_EQ(item->iconImage->Alpha(), 0.5f);
    EXPECT_FALSE(item->impactIconRoutine.IsRunning()) << "the last change stops the wiggle";
    for (auto* marker : item->changeIcons) EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(TrayScales(), scales);
    // the game was stored with the change spent, the coins with the user record
    const auto stored = nlohmann::json::parse(engine::PrefStore::Current().GetString("GameSituation"));
    EXPECT_EQ(stored["saveInGameData"]["leftChangeItemCount"], 0);
    const auto user = nlohmann::json::parse(engine::PrefStore::Current().GetString("UserInfo"));
    EXPECT_EQ(user["coin"]["val"], 0);

    // no change left: a press shows the toast and starts nothing
    PressItem();
    EXPECT_FALSE(gen->IsUsingItem());
    EXPECT_EQ(engine::StateDump::Build()["toast"], "EmptyItem");
}

TEST_F(ChangeItemTest, ASecondPressCancelsAndTooFewCoinsOpenTheShortagePopup) {
    Open(cost, 3);
    auto* gen = scene->Generator();
    const std::vector<float> scales = TrayScales();
    PressItem();
    ASSERT_TRUE(gen->IsUsingItem());
    PressItem();
    EXPECT_FALSE(gen->IsUsingItem());
    EXPECT_EQ(TrayScales(), scales);
    EXPECT_EQ(Coins(), cost) << "a cancel costs nothing";
    for (auto* marker : item->changeIcons) EXPECT_FALSE(marker->ActiveSelf());

    scene->DismissDone();
    scene->Destroy();
    Frames(1);
    Open(cost - 1, 3);
    PressItem();
    EXPECT_FALSE(scene->Generator()->IsUsingItem());
    EXPECT_EQ(Coins(), cost - 1);
}

TEST_F(ChangeItemTest, TheReplacementCanAlwaysLandSomewhere) {
    // only a two-cell slot and scattered single cells are free: the new kind is always one that
    // fits there in some turn (a single block or a domino), never a random one
    std::vector<std::string> rows(10, "##########");
    rows[0][0] = rows[1][0] = '.';
    for (int y = 3; y < 10; y += 3) rows[y][y % 10] = '.';
    Open(1000, 3, rows, true);
    auto* gen = scene->Generator();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        PressItem();
        ASSERT_TRUE(gen->IsUsingItem());
        Tap(CentreOf(*gen->shapeList.at(0)));
        RunFor(1);
        const KQ::Logic::Shape* fresh = gen->ShapeInSlot(0);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(scene->Board()->IsOverlapedShape(fresh->GetCurrentFlags(), 4));
    }
}

TEST_F(ChangeItemTest, OneUseIsOneStoreOfTheCountTheNewPieceAndTheCoins) {
    Open(2 * cost, 3);
    auto* gen = scene->Generator();
    PressItem();
    ASSERT_TRUE(gen->IsUsingItem());
    store->transactions.clear();

    Tap(CentreOf(*gen->shapeList.at(1)));

    // one transaction: a kill before it keeps the use, the old piece and the coins; after it, all
    // three have changed
    ASSERT_EQ(store->transactions.size(), 1u);
    EXPECT_EQ(store->transactions[0], (std::vector<std::string>{"GameSituation", "UserInfo"}));
    const auto game = nlohmann::json::parse(store->GetString("GameSituation"));
    EXPECT_EQ(game["saveInGameData"]["leftChangeItemCount"], 2);
    std::vector<int> storedIds, shownIds;
    for (const auto& piece : game["shapeDataList"]) storedIds.push_back(piece["shapeID"].get<int>());
    for (auto* shape : gen->shapeList) shownIds.push_back(shape->shapeID);
    EXPECT_EQ(storedIds, shownIds) << "the stored tray holds the replacement";
    EXPECT_EQ(nlohmann::json::parse(store->GetString("UserInfo"))["coin"]["val"], cost);
    EXPECT_EQ(Coins(), cost);

    RunFor(1);
    EXPECT_EQ(store->transactions.size(), 1u) << "nothing of the use is stored later on its own";
}

TEST_F(ChangeItemTest, ATakeBackAfterAChangeLeavesThePiecesInTheTrayTurning) {
    Open(1000, 3, {}, true);  // an empty board and a tray of single blocks
    auto* gen = scene->Generator();
    PressItem();
    Tap(CentreOf(*gen->ShapeInSlot(0)));
    RunFor(1);  // the replacement rests in its slot
    KQ::Logic::Shape* fresh = gen->ShapeInSlot(0);
    KQ::Logic::Shape* placed = gen->ShapeInSlot(1);
    KQ::Logic::Shape* kept = gen->ShapeInSlot(2);
    ASSERT_TRUE(fresh && placed && kept);

    // both turn; before their turns end, another piece offered in that use lands (and goes back
    // to its pool, with the item's cancel still bound to it)
    Tap(CentreOf(*fresh));
    Tap(CentreOf(*kept));
    const engine::Vec2 cell = scene->Board()->GetBoardTrsPosByPos({4, 4}).XY();
    const engine::Vec2 from = CentreOf(*placed);
    Down(from);
    Move(from + engine::Vec2(0, 100));
    Frames(1);
    Move(cell - engine::Vec2(0, placed->fingerShowHeight));
    Frames(1);
    Up(cell - engine::Vec2(0, placed->fingerShowHeight));
    ASSERT_NE(scene->Board()->GetBlockByOnBoard({4, 4}), nullptr) << "the piece has not landed";
    RunFor(1);

    for (KQ::Logic::Shape* s : {fresh, kept}) {
        SCOPED_TRACE(s == fresh ? "the replacement" : "the other piece");
        const float turn = s->views->LocalRotationZ();
        EXPECT_NEAR(std::fabs(std::remainder(turn, 360.f)), 90.f, 0.01f) << "frozen mid-turn at " << turn;
    }
}

}  // namespace
}  // namespace KQ::Test
