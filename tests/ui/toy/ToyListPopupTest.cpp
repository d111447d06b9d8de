// The toy list popup: the order of its rows and where it opens, each row's look by toy state,
// opening and filling from a row (what is stored, what opens next), and the recycled rows while
// the list is dragged and flung through the pointer.
#include <set>

#include "engine/Input.h"
#include "ui/goods/InfoToast.h"
#include "ui/toy/ToyListFixture.h"
#include "ui/toy/ToyPortrait.h"

namespace KQ::Test {
namespace {

using KQ::Logic::ToyType;
using KQ::UI::PopupType;
using KQ::UI::ToyListItem;

// Rows sorted by state then toy, the coming-soon row last; the list opens with the last complete
// toy at the top (as far as the list reaches).
TEST_F(ToyListTest, ListsCompleteToysFirstAndOpensAtTheLastOfThem) {
    struct Case {
        const char* name;
        Cells cells;
        std::vector<int32_t> order;
        float contentY;  // how far the list has scrolled up: 195 per row, at most the overflow
    };
    const float overflow = 11 * ToyListItem::kHeight - list->RectSize().y;
    const std::vector<Case> cases = {
        {"three complete, one in progress",
         {Done(4), Placed(2, 6), Done(1), Done(6), Free(), Shut()},
         {1, 4, 6, 2, 0, 3, 5, 7, 8, 9, 999999},
         2 * 195.f},
        {"none complete", {Free(), Free(), Shut(), Shut()}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 999999}, 0},
        {"seven complete: the list ends first",
         {Done(0), Done(1), Done(2), Done(3), Done(4), Done(5), Done(6), Placed(7, 11), Free()},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 999999},
         overflow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.cells, 0);
        OpenList();
        std::vector<int32_t> ids;
        for (const auto& row : list->Data) ids.push_back(row.toyId);
        EXPECT_EQ(ids, c.order);
        for (size_t i = 1; i < list->Data.size(); ++i)
            EXPECT_LE(list->Data[i - 1].toyType, list->Data[i].toyType);
        EXPECT_EQ(list->Data.back().toyType, ToyType::ComingSoon);
        EXPECT_NEAR(list->Content()->AnchoredPosition().y, c.contentY, 0.5f);
        CloseTop();
    }
}

// Each state lays its row out differently; the coming-soon row shows only its text.
TEST_F(ToyListTest, RowsShowWhatTheirToyAllows) {
    // toy 0 complete, toy 1 at 6 of 15, toy 2 openable (price 6), toys 3 on locked
    Start({Done(0), Placed(1, 6), Free(), Shut()}, 40);
    OpenList();
    struct Case {
        int item;
        ToyType type;
        bool fill, open, lock, badge, desc, gauge;
        std::string number;  // on the row's button
        float fullAlpha;     // the whole picture: 1 shown, 0.2 the locked look, 0 hidden
    };
    const Case cases[] = {
        {0, ToyType::Completed, false, false, false, true, false, false, "", 1},
        {1, ToyType::Progressing, true, false, false, false, false, true, "5", 0},
        {2, ToyType::CanOpen, false, true, false, false, true, false, "6", 0.2f},
        {3, ToyType::Locked, false, false, true, false, true, false, "", 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        ToyListItem* row = Row(c.item);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Data().toyType, c.type);
        EXPECT_EQ(row->fillBlockButton->ActiveSelf(), c.fill);
        EXPECT_EQ(row->openToyBlockButton->ActiveSelf(), c.open);
        EXPECT_EQ(row->lockedToyBlockButton->ActiveSelf(), c.lock);
        EXPECT_EQ(row->completedBadge->ActiveSelf(), c.badge);
        EXPECT_EQ(row->descText->ActiveSelf(), c.desc);
        EXPECT_EQ(row->toyGauge->ActiveSelf(), c.gauge);
        if (c.fill) {
            EXPECT_EQ(row->fillBlockButtonText->numberText->GetText(), c.number);
        }
        if (c.open) {
            EXPECT_EQ(row->openToyBlockButtonText->numberText->GetText(), c.number);
        }
        // the toy's own portrait, on the circle, at 0.45
        KQ::UI::ToyPortrait* portrait = row->Portrait();
        ASSERT_NE(portrait, nullptr);
        EXPECT_EQ(portrait, list->toyPool->GetOrNull(row->Data().toyId));
        EXPECT_EQ(portrait->Parent(), row->circleTrs);
        EXPECT_FLOAT_EQ(portrait->LocalScale().x, ToyListItem::kPortraitScale);
        const float alpha = portrait->FullImage()->ActiveSelf() ? portrait->FullImage()->Alpha() : 0.f;
        EXPECT_FLOAT_EQ(alpha, c.fullAlpha);
    }
    EXPECT_EQ(Row(0)->completedText->GetText(), "Completed");
    EXPECT_FLOAT_EQ(Row(0)->toyNameText->AnchoredPosition().y, 0);
    EXPECT_FLOAT_EQ(Row(1)->toyNameText->AnchoredPosition().y, 24);
    EXPECT_EQ(Row(1)->toyGauge->percentText->GetText(), "40%");
    EXPECT_EQ(Row(1)->fillBlockButtonText->buttonText->GetText(), "Fill");
    EXPECT_EQ(Row(2)->descText->GetText(), "A new toy to build!");
    EXPECT_EQ(Row(3)->toyNameText->GetColor(), ToyListItem::disableTextColor);
    EXPECT_EQ(Row(3)->circleBg->GetColor(), ToyListItem::disableButtonColor);

    list->ScrollToItem(10);
    ToyListItem* soon = Row(10);
    ASSERT_NE(soon, nullptr);
    EXPECT_FLOAT_EQ(soon->commonCellGroup->alpha, 0);
    EXPECT_FLOAT_EQ(soon->comingSoonTextGroup->alpha, 1);
    EXPECT_EQ(soon->Portrait(), nullptr);
}

// With no free cell the open button is grey and does not sink when pressed, and pressing it
// changes nothing; with a free cell it is orange and sinks.
TEST_F(ToyListTest, OpenButtonIsGreyAndDoesNothingWithoutAFreeCell) {
    for (bool freeCell : {false, true}) {
        SCOPED_TRACE(freeCell);
        Cells cells = {Done(0), Placed(1, 6), freeCell ? Free() : Shut(), Shut()};
        Start(cells, 40);
        OpenList();
        ASSERT_EQ(Row(2)->Data().toyType, ToyType::CanOpen);
        auto* open = RowButton(2, "Open");
        EXPECT_EQ(open->button->GetColor(),
                  freeCell ? ToyListItem::canOpenImageColor : ToyListItem::disableButtonColor);
        Down(CentreOf(*open->button));
        EXPECT_FLOAT_EQ(open->graphicTrs->LocalScale().x, freeCell ? 0.8f : 1.f);
        Up(CentreOf(*open->button));
        RunFor(0.5f);
        if (freeCell) {
            EXPECT_EQ(CellsNow()[2].toyIdx, 2);
            EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::ToyDetailPopup});
            CloseTop();
            continue;
        }
        EXPECT_EQ(CellsNow(), cells);
        EXPECT_EQ(BlocksNow(), 40);
        EXPECT_TRUE(store->userStores.empty());
        EXPECT_EQ(EffectCount("FillBlock"), 0);
        EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::ToyListPopup});
        CloseTop();
    }
}

// The first toy is free: "FREE" on its button, no block spent, its first fill placed, one store;
// the list closes and the detail popup opens on the new toy.
TEST_F(ToyListTest, OpeningTheFirstToyIsFreeAndShowsItsDetail) {
    Start({Free(), Free(), Shut(), Shut()}, 3);
    OpenList();
    EXPECT_EQ(RowButton(0, "Open")->button->GetColor(), ToyListItem::canOpenImageColor);
    EXPECT_EQ(Row(0)->openToyBlockButtonText->numberText->GetText(), "FREE");
    Press(0, "Open");
    RunFor(1);
    EXPECT_EQ(BlocksNow(), 3);
    ASSERT_EQ(CellsNow().size(), 5u);
    EXPECT_EQ(CellsNow()[0].toyIdx, 0);
    EXPECT_EQ(CellsNow()[0].cellType, KQ::CellType::Toy);
    EXPECT_EQ(CellsNow()[0].curBlockCount, FillOnce(0));
    EXPECT_EQ(CellsNow()[4].cellType, KQ::CellType::Empty);
    EXPECT_EQ(store->userStores.size(), 1u);
    EXPECT_EQ(EffectCount("FillBlock"), 1);
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::ToyDetailPopup});
    EXPECT_EQ(detail->selectedCell, 0);
}

// Opened from a free shelf cell, the toy goes into that cell even when an earlier one is free;
// the detail popup opens over the list, which comes back with the toy in progress.
TEST_F(ToyListTest, AToyChosenForAFreeCellGoesIntoThatCell) {
    Start({Done(0), Free(), Free(), Shut()}, 50);
    KQ::Logic::GlobalValue::Instance()->spawnCellIdx = 2;
    OpenList();
    ASSERT_EQ(Row(1)->Data().toyId, 1);
    Press(1, "Open");
    RunFor(1);
    EXPECT_EQ(CellsNow()[1].cellType, KQ::CellType::Addable);
    EXPECT_EQ(CellsNow()[2].toyIdx, 1);
    EXPECT_EQ(CellsNow()[2].curBlockCount, FillOnce(1));
    EXPECT_EQ(BlocksNow(), 50 - FillOnce(1));
    EXPECT_EQ(KQ::Logic::GlobalValue::Instance()->spawnCellIdx, -1);
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::ToyListPopup, PopupType::ToyDetailPopup}));
    EXPECT_EQ(detail->selectedCell, 2);
    CloseTop();
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::ToyListPopup});
    EXPECT_EQ(list->Data[1].toyType, ToyType::Progressing);
}

// A fill moves the gauge; the last fill shows the row complete at once and opens the detail
// popup half a second later with its celebration; the shelf is rebuilt as the list goes under.
TEST_F(ToyListTest, TheLastFillShowsTheToyCompleteAndCelebratesInItsDetail) {
    const int32_t f = FillOnce(1);  // toy 1: 3 fills
    Start({Done(0), Placed(1, f), Shut()}, 100);
    int rebuilt = 0;
    popup->rebuildShelf = [&rebuilt] { ++rebuilt; };
    OpenList();
    Press(1, "Fill");
    EXPECT_EQ(CellsNow()[1].curBlockCount, 2 * f);
    EXPECT_EQ(Row(1)->toyGauge->countText->GetText(), "(10/15)");
    EXPECT_EQ(EffectCount("FillBlock"), 1);
    Press(1, "Fill");
    EXPECT_EQ(CellsNow()[1].cellType, KQ::CellType::ToyDone);
    EXPECT_EQ(CellsNow()[2].cellType, KQ::CellType::Addable);
    EXPECT_EQ(BlocksNow(), 100 - 2 * f);
    EXPECT_EQ(store->userStores.size(), 2u);
    EXPECT_TRUE(Row(1)->completedBadge->ActiveSelf());
    EXPECT_FALSE(Row(1)->fillBlockButton->ActiveSelf());
    EXPECT_FALSE(Row(1)->toyGauge->ActiveSelf());
    EXPECT_EQ(KQ::Logic::GlobalValue::Instance()->detailRequest,
              (KQ::Logic::GlobalValue::DetailRequest{1, true}));
    EXPECT_TRUE(mgr->IsTransition());
    RunFor(0.4f);
    EXPECT_EQ(detail->inits, 0);
    EXPECT_TRUE(popup->isShown());
    RunFor(0.2f);  // the opening has begun: the list goes under, then the detail comes
    EXPECT_FALSE(popup->isShown());
    RunFor(0.25f);
    EXPECT_EQ(detail->inits, 1);
    EXPECT_TRUE(detail->sawFullAnimation);
    EXPECT_EQ(detail->selectedCell, 1);
    RunFor(0.5f);
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::ToyListPopup, PopupType::ToyDetailPopup}));
    EXPECT_EQ(rebuilt, 1);
}

// The detail asked for after a completing fill takes that toy and its celebration with it: an
// Open pressed in the half second before it opens changes neither (its own detail is dropped),
// and nothing is left for a later detail.
TEST_F(ToyListTest, AnOpenPressedBeforeTheCelebrationOpensDoesNotTakeItOver) {
    const int32_t f = FillOnce(1);
    Start({Done(0), Placed(1, 2 * f), Free(), Shut()}, 100);
    OpenList();
    Press(1, "Fill");  // completes toy 1
    ASSERT_EQ(CellsNow()[1].cellType, KQ::CellType::ToyDone);
    RunFor(0.2f);
    ASSERT_EQ(Row(2)->Data().toyId, 2);
    Press(2, "Open");
    ASSERT_EQ(CellsNow()[2].toyIdx, 2) << "the toy is opened into the free cell";
    RunFor(1.f);
    EXPECT_EQ(Stack(), (std::vector<PopupType>{PopupType::ToyListPopup, PopupType::ToyDetailPopup}));
    EXPECT_EQ(detail->inits, 1);
    EXPECT_EQ(detail->selectedCell, 1) << "the completed toy";
    EXPECT_TRUE(detail->sawFullAnimation);
    EXPECT_FALSE(KQ::Logic::GlobalValue::Instance()->detailRequest);
}

// A completing fill while the list's own entrance still runs: the detail it asks for is dropped,
// and so is its celebration; the next detail opened does not celebrate.
TEST_F(ToyListTest, ACompletionDuringTheListsEntranceLeavesNoCelebrationBehind) {
    const int32_t f = FillOnce(1);
    Start({Done(0), Placed(1, 2 * f), Free(), Shut()}, 100);
    mgr->ShowPopup(PopupType::ToyListPopup);
    Frames(2);
    ASSERT_TRUE(mgr->IsTransition());
    ASSERT_EQ(Row(1)->Data().toyId, 1);
    Row(1)->OnPressedFillBlockButton();
    ASSERT_EQ(CellsNow()[1].cellType, KQ::CellType::ToyDone);
    RunFor(1.f);
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::ToyListPopup});
    EXPECT_EQ(detail->inits, 0);
    Press(2, "Open");  // toy 2, into the first free cell; its detail follows
    RunFor(1.f);
    EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::ToyDetailPopup});
    EXPECT_EQ(detail->selectedCell, 2);
    EXPECT_FALSE(detail->sawFullAnimation);
}

// Too few blocks: the toast, and nothing changes or is stored, for a fill and for an opening.
TEST_F(ToyListTest, TooFewBlocksShowTheToastAndStoreNothing) {
    for (const char* which : {"Fill", "Open"}) {
        SCOPED_TRACE(which);
        const Cells cells = {Done(0), Placed(1, 6), Free(), Shut()};
        Start(cells, 4);  // toy 1 fills 5, toy 2 costs 6
        OpenList();
        Press(std::string(which) == "Fill" ? 1 : 2, which);
        RunFor(0.2f);
        EXPECT_EQ(popup->infoToast->ShownType(), KQ::UI::InfoToastType::NotEnoughBlock);
        EXPECT_EQ(CellsNow(), cells);
        EXPECT_EQ(BlocksNow(), 4);
        EXPECT_TRUE(store->userStores.empty());
        EXPECT_EQ(Stack(), std::vector<PopupType>{PopupType::ToyListPopup});
        CloseTop();
    }
}

class ToyListScrollTest : public ToyListTest {
  protected:
    // every toy in progress: every row has a fill button
    void SetUp() override {
        ToyListTest::SetUp();
        Cells cells;
        for (int t = 0; t < 10; ++t) cells.push_back(Placed(t, FillOnce(t)));
        Start(cells, 1000);
        OpenList();
    }
    /// Each item in sight has one row of its own, named for it, holding its own toy's portrait.
    void ExpectRowsConsistent() {
        std::set<const ToyListItem*> rows;
        const auto shown = list->ShownItems();
        ASSERT_FALSE(shown.empty());
        for (size_t i = 1; i < shown.size(); ++i) ASSERT_EQ(shown[i], shown[i - 1] + 1);
        for (int item : shown) {
            const ToyListItem* row = Row(item);
            ASSERT_NE(row, nullptr);
            ASSERT_TRUE(rows.insert(row).second) << "item " << item << " shares a row";
            ASSERT_EQ(row->Data().toyId, list->Data[static_cast<size_t>(item)].toyId);
            if (row->Data().toyType == ToyType::ComingSoon) continue;
            ASSERT_EQ(row->fillBlockButton->Name(), "ToyRow:" + std::to_string(item) + ":Fill");
            ASSERT_EQ(row->Portrait(), list->toyPool->GetOrNull(row->Data().toyId));
            ASSERT_EQ(row->Portrait()->Parent(), row->circleTrs);
        }
    }
    /// Drags the pointer from `from` by `dy` window pixels (up is positive) in `steps` frames.
    void DragBy(engine::Vec2 from, float dy, int steps) {
        Down(from);
        for (int i = 1; i <= steps; ++i) {
            Move({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
            ExpectRowsConsistent();
        }
        Up({from.x, from.y + dy});
    }
};

// Dragged in steps and flung both ways through the pointer: every item in sight has exactly one
// row, and no row is made after the first screenful.
TEST_F(ToyListScrollTest, RowsAreUsedAgainWhileDraggedAndFlung) {
    ExpectRowsConsistent();
    const engine::Vec2 middle = CentreOf(*list);
    int made = -1;  // rows made for the first screenful: the part rows at both edges included
    for (int step = 0; step < 5; ++step) {
        DragBy({middle.x, middle.y - 200}, 130, 10);
        RunFor(0.3f);
        ExpectRowsConsistent();
        if (step == 0) made = list->CreatedRowCount();
    }
    EXPECT_LE(made, 8);
    EXPECT_GT(list->Content()->AnchoredPosition().y, 500);
    // a fling to the end and one back to the top
    list->ScrollToItem(0);
    for (float dy : {300.f, -300.f}) {
        DragBy({middle.x, middle.y - dy / 2}, dy, 3);
        EXPECT_GT(std::fabs(list->Velocity().y), 1000);
        for (int f = 0; f < 180; ++f) {
            Frames(1);
            ExpectRowsConsistent();
        }
        const int end = dy > 0 ? 10 : 0;
        EXPECT_NE(Row(end), nullptr) << "the fling did not reach item " << end;
    }
    EXPECT_NEAR(list->Content()->AnchoredPosition().y, 0, 1);
    EXPECT_EQ(list->CreatedRowCount(), made);
}

// The list clips its rows for the pointer too: the part of a row's button outside the visible
// area does not take a tap, the part inside does.
TEST_F(ToyListScrollTest, ATapOutsideTheVisibleAreaDoesNotReachARow) {
    // row 7's middle on the bottom edge of the visible area
    const float viewport = list->Viewport()->RectSize().y;
    list->Content()->SetAnchoredPosition({0, 7 * ToyListItem::kHeight + ToyListItem::kHeight / 2 - viewport});
    list->UpdateRows();
    Frames(1);
    auto* fill = RowButton(7, "Fill");
    ASSERT_NE(fill, nullptr);
    const engine::RectF rc = list->Viewport()->LocalRect();
    const float x = CentreOf(*fill->button).x;
    const engine::Vec2 below = list->Viewport()->TransformPoint({0, rc.y - 20});
    const engine::Vec2 above = list->Viewport()->TransformPoint({0, rc.y + 20});
    Tap({x, below.y});
    EXPECT_TRUE(store->userStores.empty());
    Tap({x, above.y});
    EXPECT_EQ(store->userStores.size(), 1u);
    EXPECT_EQ(CellsNow()[static_cast<size_t>(Row(7)->Data().toyId)].curBlockCount,
              2 * FillOnce(Row(7)->Data().toyId));
}

// Closing the list gives every portrait back to its pool, clears the chosen free cell, hides the
// counters bar in play and rebuilds nothing when nothing changed. The pool is made at the first
// opening, not before.
TEST_F(ToyListTest, ClosingGivesEveryPortraitBack) {
    EXPECT_EQ(list->toyPool, nullptr);
    auto* bar = static_cast<KQ::UI::GoodsBar*>(Root().Adopt(KQ::UI::GoodsBar::Create()));
    bar->PreInit();
    int rebuilt = 0;
    popup->rebuildShelf = [&rebuilt] { ++rebuilt; };
    popup->isInGameScene = [] { return true; };
    KQ::Logic::GlobalValue::Instance()->spawnCellIdx = 1;
    Start({Done(0), Placed(1, 6), Free(), Shut()}, 40);
    OpenList();
    ASSERT_NE(list->toyPool, nullptr);
    EXPECT_FLOAT_EQ(bar->goodsGroup->alpha, 1);
    list->ScrollToItem(3);
    CloseTop();
    for (auto* p : list->toyPool->toyPortraits) EXPECT_EQ(p->Parent(), list->toyPool);
    EXPECT_TRUE(list->ShownItems().empty());
    EXPECT_EQ(KQ::Logic::GlobalValue::Instance()->spawnCellIdx, -1);
    EXPECT_FLOAT_EQ(bar->goodsGroup->alpha, 0);
    EXPECT_EQ(rebuilt, 0);
    // with no hooks at all the list opens and closes as well
    popup->rebuildShelf = nullptr;
    popup->isInGameScene = nullptr;
    OpenList();
    Press(1, "Fill");
    CloseTop();
    EXPECT_TRUE(Stack().empty());
}

// The popup may go while its list coasts, while it is coming in, or while the detail popup waits
// to open over it: nothing left behind touches it.
TEST_F(ToyListScrollTest, ThePopupCanGoMidScrollAndMidOpening) {
    const engine::Vec2 middle = CentreOf(*list);
    DragBy({middle.x, middle.y - 300}, 600, 3);
    Frames(5);
    ASSERT_GT(std::fabs(list->Velocity().y), 0);
    popup->Destroy();
    Frames(30);
}

// The whole game goes (as at quit) while the list comes in, or while the detail popup waits to
// open over it after a last fill.
TEST_F(ToyListTest, TheGameCanGoWhileTheListOpensOrAToyCompletes) {
    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase);
        if (phase == 1) SetUp();
        Start({Done(0), Placed(1, 2 * FillOnce(1)), Shut()}, 100);
        if (phase == 0) {
            mgr->ShowPopup(PopupType::ToyListPopup);
            Frames(4);  // the entrance is under way
            ASSERT_TRUE(popup->IsShowing());
        } else {
            OpenList();
            Press(1, "Fill");  // the detail popup waits half a second
            ASSERT_EQ(CellsNow()[1].cellType, KQ::CellType::ToyDone);
        }
        TearDown();
    }
}

}  // namespace
}  // namespace KQ::Test
