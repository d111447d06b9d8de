// The toy detail popup on the real popup manager and user record: what it shows for each state
// of a toy, one fill, the last fill and its celebration, the refusals, and what its closing does.
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "services/sound/SoundManager.h"
#include "ui/toy/ToyPopupFixture.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;

// Opens the popup on the shared fixture. The tests put a toy into cell 0 with Place(), set the
// block stock where it matters, open the popup and then read both the widgets and the stored
// record. Time moves only through Frames() and RunFor(), so each check sees a known moment of an
// animation.
class ToyDetailPopupTest : public ToyPopupTest {
  protected:
    KQ::UI::ToyDetailPopup* Detail() const { return popups.detail; }
    // The half second lets the entrance finish before a test presses anything. A failed
    // ASSERT_TRUE leaves only this helper, not the test that called it.
    void Open() {
        mgr->ShowPopup(PopupType::ToyDetailPopup, false, 0);
        RunFor(0.5f);
        ASSERT_TRUE(IsOnTop(PopupType::ToyDetailPopup));
    }
};

TEST_F(ToyDetailPopupTest, ShowsTheToyAndPlacesItsButtonsByItsState) {
    struct Case {
        const char* what;
        int32_t toyIdx, cur;
        bool celebrate;
        bool gaugeShown;
        engine::Vec2 gaugePos;
        bool fill;
        engine::Vec2 toysPos;
        bool complete;
        float completeY;
        int completeFont;
    };
    // The last two rows hold the same complete toy and differ only in the celebration flag. With a
    // celebration to come, the gauge is still visible and the complete text still hidden, because
    // the animation starts from there.
    const Case cases[] = {
        {"in progress", 2, 7, false, true, {0, -60}, true, {-200, -254}, false, -40, 40},
        {"complete", 1, 15, false, false, {0, -60}, false, {0, -254}, true, -80, 55},
        {"complete, celebration to come", 1, 15, true, true, {0, -120}, false, {0, -280}, false, -40, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(0, c.toyIdx, c.cur);
        // Set before Init(), which consumes it. The 0 is the cell that Place() has just filled.
        KQ::Logic::GlobalValue::Instance()->detailRequest = {{0, c.celebrate}};
        // Called directly rather than through the manager, and no frame runs before the checks, so
        // they see the layout exactly as Init() leaves it.
        Detail()->Init();
        auto* gauge = Detail()->Gauge();
        EXPECT_EQ(gauge->group->alpha, c.gaugeShown ? 1.f : 0.f);
        EXPECT_EQ(gauge->AnchoredPosition(), c.gaugePos);
        EXPECT_EQ(Detail()->FillButton()->ActiveSelf(), c.fill);
        EXPECT_EQ(Detail()->ToysButton()->AnchoredPosition(), c.toysPos);
        EXPECT_EQ(Detail()->CompleteText()->ActiveSelf(), c.complete);
        EXPECT_EQ(Detail()->CompleteText()->AnchoredPosition().y, c.completeY);
        EXPECT_EQ(Detail()->CompleteText()->FontSize(), c.completeFont);
        EXPECT_FALSE(KQ::Logic::GlobalValue::Instance()->detailRequest) << "the request is taken once";
        Detail()->Release();
    }
    // the numbers of a toy at 7 of 10
    Place(0, 2, 7);
    // No request is pending here, since the loop checked that each was taken, and the popup still
    // shows the toy in cell 0.
    Open();
    EXPECT_EQ(Detail()->TitleText()->GetText(), "Duck");
    EXPECT_EQ(Detail()->CountText()->GetText(), "(7/10)");
    EXPECT_EQ(Detail()->Gauge()->percentText->GetText(), "70%");
    EXPECT_NEAR(Detail()->Gauge()->FillShare(), 0.7f, 1e-4f);
    EXPECT_EQ(Detail()->fillOnceText->GetText(), "2");
    EXPECT_EQ(Detail()->CurrentPortrait()->Parent(), FindNamed(*Detail(), "Circle")->Child(0));
}

TEST_F(ToyDetailPopupTest, AFillBelowTheMaxPaysStoresOnceAndShowsTheProgress) {
    Place(0, 0, 5);
    SetBlocks(12);
    int rebuilt = 0;
    Detail()->rebuildShelf = [&] { ++rebuilt; };
    Detail()->isInGameScene = [] { return true; };
    Open();
    // Cleared after opening, so that the count below covers the press alone.
    store->userStores.clear();
    Press(*Detail(), "FillBlockButton");
    EXPECT_EQ(store->userStores.size(), 1u) << "blocks and cell in one store";
    // One fill of this toy takes 5 blocks: the stock goes from 12 to 7 and the cell from 5 to 10
    // of 20, which is the half share checked further down.
    EXPECT_EQ(StoredUser()["block"]["val"], 7);
    EXPECT_EQ(StoredUser()["toyIdList"][0]["curBlockCount"], 10);
    EXPECT_EQ(EffectCount("FillBlock"), 1);
    RunFor(0.5f);
    EXPECT_NEAR(Detail()->Gauge()->FillShare(), 0.5f, 1e-3f);
    EXPECT_EQ(Detail()->CountText()->GetText(), "(10/20)");
    EXPECT_TRUE(Detail()->FillButton()->ActiveSelf());
    EXPECT_FALSE(Detail()->IsCelebrating());
    EXPECT_EQ(rebuilt, 0);
    // closing rebuilds the shelf once and, in play, hides the counters again
    mgr->PopHidePopup();
    RunFor(0.5f);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(goods->goodsGroup->alpha, 0.f);
    EXPECT_EQ(Detail()->CurrentPortrait(), nullptr);
}

TEST_F(ToyDetailPopupTest, TheLastFillCelebratesInOrderWhereverTheToyWasCompleted) {
    for (bool inPopup : {true, false}) {
        SCOPED_TRACE(inPopup ? "the last fill in the popup" : "completed in the toy list");
        Cells().resize(4);
        // Shut again on each pass, because completing the toy in the first pass turns this cell
        // Addable.
        Cells()[1] = {KQ::ToyData::kNoToy, KQ::CellType::Empty};
        // The effect is judged against this count, so one played in an earlier pass does not
        // matter.
        const int unlockBefore = EffectCount("ShapeUnlock");
        if (inPopup) {
            // 15 of 20 with 5 blocks is exactly one last fill, which leaves the stock at 0.
            Place(0, 0, 15);
            SetBlocks(5);
            Open();
            store->userStores.clear();
            Press(*Detail(), "FillBlockButton");
            ASSERT_EQ(store->userStores.size(), 1u);
            EXPECT_EQ(Blocks(), 0);
            EXPECT_EQ(Cells()[0].cellType, KQ::CellType::ToyDone);
            EXPECT_EQ(Cells()[1].cellType, KQ::CellType::Addable) << "a cell opened";
        } else {
            // Here the toy is already full before the popup opens, so nothing is pressed and the
            // frames sampled below also cover the entrance.
            Place(0, 0, 20);
            ASSERT_TRUE(KQ::UI::ToyDetailPopup::RequestOpen(0, true, 0));
        }
        ASSERT_FALSE(Detail()->FillButton()->ActiveSelf());
        auto* circle = FindNamed(*Detail(), "Circle");
        std::map<std::string, double> first;
        // Keeps only the first time a step is seen; later frames that meet the same condition
        // change nothing.
        auto mark = [&](const std::string& what, bool now) {
            if (now && !first.count(what)) first[what] = Now();
        };
        float share = Detail()->Gauge()->FillShare();
        for (int f = 0; f < 200; ++f) {
            Frames(1);
            // exchange() hands back the previous frame's share while storing the new one; the
            // small margin keeps float noise from counting as movement.
            const float was = std::exchange(share, Detail()->Gauge()->FillShare());
            mark("gauge", share > was + 1e-4f);
            mark("text",
                 Detail()->CompleteText()->ActiveSelf() && Detail()->CompleteText()->LocalScale().x > 0.05f);
            // Needs the particles playing and exactly one new effect in the same frame.
            mark("particles",
                 Detail()->CompleteParticle()->IsPlaying() && EffectCount("ShapeUnlock") == unlockBefore + 1);
            mark("bounce", circle->LocalScale().x > 1.05f);
            mark("wiggle", std::abs(circle->LocalRotationZ()) > 1.f);
        }
        // Must come before the comparisons: operator[] on a missing step would insert a time of 0
        // and make the order meaningless.
        ASSERT_EQ(first.size(), 5u);
        // The comparisons are strict, so two steps first seen in the same frame fail.
        EXPECT_LT(first["gauge"], first["text"]);
        EXPECT_LT(first["text"], first["particles"]);
        EXPECT_LT(first["particles"], first["bounce"]);
        EXPECT_LT(first["bounce"], first["wiggle"]);
        EXPECT_FALSE(Detail()->IsCelebrating());
        EXPECT_EQ(Detail()->Gauge()->percentText->GetText(), "100%");
        EXPECT_FLOAT_EQ(Detail()->Gauge()->FillShare(), 1.f);
        // Compared exactly, as are the circle's values below: the animations have to end on their
        // rest values, not merely near them.
        EXPECT_EQ(Detail()->CompleteText()->LocalScale().x, 1.f);
        EXPECT_EQ(circle->LocalRotationZ(), 0.f);
        EXPECT_EQ(circle->LocalScale().x, 1.f);
        EXPECT_EQ(Detail()->CurrentPortrait()->Parent(), circle->Child(0)) << "the portrait stays";
        mgr->PopHidePopup();
        RunFor(0.5f);
    }
}

TEST_F(ToyDetailPopupTest, RefusedFillsChangeNothing) {
    struct Case {
        const char* what;
        int32_t cur, blocks;
        bool toast;
    };
    // The first case is one block short of a fill of 5. The second has plenty of blocks, so only
    // the full toy can be the reason for refusing, and that shows no toast.
    const Case cases[] = {{"too few blocks", 5, 4, true}, {"a complete toy", 20, 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(0, 0, c.cur);
        SetBlocks(c.blocks);
        const int fillsBefore = EffectCount("FillBlock");
        Open();
        store->userStores.clear();
        // Calls the handler itself, because a complete toy hides its fill button and a tap could
        // not reach it.
        Detail()->OnPressedFillPieceButton();
        Frames(2);
        EXPECT_TRUE(store->userStores.empty());
        EXPECT_EQ(Cells()[0].curBlockCount, c.cur);
        EXPECT_EQ(Blocks(), c.blocks);
        EXPECT_EQ(EffectCount("FillBlock"), fillsBefore);
        EXPECT_EQ(Detail()->infoToast->ShownType() == KQ::UI::InfoToastType::NotEnoughBlock, c.toast);
        EXPECT_FALSE(Detail()->IsFilled());
        mgr->PopHidePopup();
        RunFor(0.5f);
    }
}

TEST_F(ToyDetailPopupTest, GoingMidCelebrationStopsItsRoutineFirst) {
    Place(0, 0, 15);
    SetBlocks(5);
    Open();
    Press(*Detail(), "FillBlockButton");
    // Long enough for the press to have started the celebration and too short for it to end; the
    // assertion below guards that timing.
    RunFor(0.55f);
    ASSERT_TRUE(Detail()->IsCelebrating());
    Detail()->Destroy();
    // Keeps frames running after the popup is gone, so a routine still alive would get its chance
    // to touch it.
    RunFor(1.f);
    EXPECT_EQ(FindNamed(Root(), "ToyDetailPopup"), nullptr);
}

}  // namespace
}  // namespace KQ::Test
