// The title shelf on the player's cells: what it builds and where it opens, the rows it uses
// while it is dragged and flung, the taps on its cells and the portraits it gives back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "logic/toy/GlobalValue.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"
#include "ui/StandInPopup.h"
#include "ui/UiTestFixture.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/ToyCollectionScrollView2.h"

namespace KQ::Test {
namespace {

using KQ::CellType;
using KQ::ToyData;
using KQ::UI::PopupType;
using KQ::UI::ToyCollectionItem;
using KQ::UI::ToyCollectionScrollView2;
using KQ::UI::ToyItemGroup;
using KQ::UI::ToyPortrait;

constexpr float kRow = ToyItemGroup::kHeight;

// The defaults describe a cell without a toy: no toy index and both counts at zero, which suits
// Addable and Empty cells.
ToyData Cell(CellType t, int32_t toy = ToyData::kNoToy, int32_t cur = 0, int32_t max = 0) {
    ToyData d(toy, t);
    d.curBlockCount = cur;
    d.blockCountMax = max;
    return d;
}
// A complete toy is always 20 of 20 here, whatever its index, because these tests do not compare
// the counts with the toy table.
ToyData Done(int32_t toy) {
    return Cell(CellType::ToyDone, toy, 20, 20);
}
// Pads the list at its end up to n cells and returns it. A list that already has n or more comes
// back unchanged, so calls can be chained with growing n to lay down stretches of different types.
std::vector<ToyData> Fill(std::vector<ToyData> v, size_t n, CellType t) {
    while (v.size() < n) v.push_back(Cell(t));
    return v;
}

class ToyShelfTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        KQ::Logic::GlobalValue::ResetForTests();
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        auto* popups = KQ::UI::PopupManager::Instance();
        popups->CreatePopupLayer(Root());
        toyList = StandInPopup::Register(PopupType::ToyListPopup);
        toyDetail = StandInPopup::Register(PopupType::ToyDetailPopup);
        popups->InitPopupManager();
        shelf = Root().AddChild<ToyCollectionScrollView2>();
        shelf->PreInit();
    }
    void TearDown() override {
        KQ::Logic::GlobalValue::ResetForTests();
        engine::PrefStore::Install(nullptr);
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Reset();
        UiTest::TearDown();
    }
    // Swaps in a new vector instead of editing the old one. The tests call Init afterwards, which
    // is when the shelf builds its models from the new list.
    static void SetCells(std::vector<ToyData> cells) {
        KQ::GameDataManager2::Instance()->userInfo_Cache.toyIdList =
            std::make_shared<std::vector<ToyData>>(std::move(cells));
    }
    // Grows as the list moves down: 0 is the top, and 2 * kRow puts the third row at the upper
    // edge.
    float ScrollY() const { return shelf->content->AnchoredPosition().y; }

    /// Every row view in use shows its own row, and every cell shows its own model: its button
    /// names its place, and its slot holds that toy's portrait and nothing else.
    void ExpectRowsShowTheirModels() {
        const auto [first, last] = shelf->ShowRowIndexRange();
        std::set<engine::Node*> views;
        for (int32_t r = first; r <= last; ++r) {
            ToyItemGroup* row = shelf->RowOf(r);
            ASSERT_NE(row, nullptr) << "row " << r;
            // Insertion fails when two rows in sight are given the same view, which would mean a
            // view was reused while still showing another row.
            EXPECT_TRUE(views.insert(row).second) << "row " << r << " shares a view";
            const auto models = shelf->GetItems(r);
            for (size_t k = 0; k < 3; ++k) {
                ToyCollectionItem* cell = row->items[k];
                const auto* m = models[k];
                SCOPED_TRACE("row " + std::to_string(r) + " cell " + std::to_string(k));
                // A place past the last model has a null model and its cell must be off. With 16
                // models the sixth row has one cell on and two off.
                EXPECT_EQ(cell->ActiveSelf(), m != nullptr);
                if (!m) continue;
                EXPECT_EQ(cell->button->Name(), "ToyCell:" + std::to_string(m->cellIdx));
                EXPECT_EQ(cell->plusSign->ActiveSelf(), m->cellType == CellType::Addable);
                // The bar belongs to unfinished toys only; a ToyDone cell shows its portrait
                // without one.
                EXPECT_EQ(cell->toyProgressbar->ActiveSelf(), m->cellType == CellType::Toy);
                const bool holdsToy = m->cellType == CellType::Toy || m->cellType == CellType::ToyDone;
                // Only active portraits count, and all of them are gathered rather than the first,
                // so one left over from the row's previous use shows up as a second entry.
                std::vector<ToyPortrait*> inSlot;
                for (auto& c : cell->toyPortraitRoot->Children())
                    if (auto* p = dynamic_cast<ToyPortrait*>(c.get()); p && p->ActiveSelf())
                        inSlot.push_back(p);
                if (holdsToy) {
                    ASSERT_EQ(inSlot.size(), 1u);
                    // Compares the pointer with the pool's own portrait for that toy, so a
                    // portrait of another toy fails even though the slot holds exactly one.
                    EXPECT_EQ(inSlot[0], shelf->toyPool->GetOrNull(m->toyIndex));
                } else {
                    EXPECT_TRUE(inSlot.empty());
                }
            }
        }
    }

    // Plain pointers to objects made in SetUp; the fixture never deletes them itself.
    ToyCollectionScrollView2* shelf = nullptr;
    StandInPopup* toyList = nullptr;
    StandInPopup* toyDetail = nullptr;
};

TEST_F(ToyShelfTest, BuildsAtLeastFifteenCellsAndOpensOnTheFocusCell) {
    // The expected results follow the input cells: focus is the cell to open on, and rows is the
    // inclusive range in use. With only complete toys the focus is the last toy, and with no cells
    // it is -1.
    struct Case {
        const char* what;
        std::vector<ToyData> cells;
        size_t models;
        int32_t focus, showIdx, groupIdx;
        float scrollY;
        std::pair<int32_t, int32_t> rows;
    };
    // Toys 0 to 9 fill cells 0 to 9, so the free cell is index 10, in row 3. The expected start is
    // index 10 - 3 = 7, in row 2.
    std::vector<ToyData> tenPlaced;
    for (int32_t t = 0; t < 10; ++t) tenPlaced.push_back(Done(t));
    tenPlaced.push_back(Cell(CellType::Addable));
    tenPlaced.push_back(Cell(CellType::Empty));
    // Fifteen empty cells put the toy at index 15, the first cell of row 5, and make the list one
    // longer than the minimum of fifteen.
    std::vector<ToyData> lateToy = Fill({}, 15, CellType::Empty);
    lateToy.push_back(Cell(CellType::Toy, 3, 12, 24));
    const Case cases[] = {
        {"a new record",
         Fill({Cell(CellType::Addable), Cell(CellType::Addable)}, 4, CellType::Empty),
         15,
         0,
         0,
         1,
         0,
         {0, 1}},
        // the row above the focus would be at the top; two rows in sight would leave the focus
        // row just under them, so the shelf goes down to it
        {"first free cell at 10", tenPlaced, 15, 10, 7, 2, 2 * kRow, {2, 3}},
        {"only complete toys", Fill({Done(0), Done(1), Done(2)}, 5, CellType::Empty), 15, 2, 0, 1, 0, {0, 1}},
        {"a first toy in a sixth row, two places past the end", lateToy, 16, 15, 12, 4, 4 * kRow, {4, 5}},
        {"no cell at all", {}, 15, -1, 0, 1, 0, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCells(c.cells);
        shelf->Init();
        Frames(1);
        ASSERT_EQ(shelf->Models().size(), c.models);
        for (size_t i = 0; i < c.models; ++i) {
            const auto& m = shelf->Models()[i];
            EXPECT_EQ(m.cellIdx, int32_t(i));
            // Models past the end of the player's list must look like Empty cells, which is how a
            // short list reaches fifteen.
            const ToyData want = i < c.cells.size() ? c.cells[i] : Cell(CellType::Empty);
            EXPECT_EQ(m.cellType, want.cellType) << i;
            EXPECT_EQ(m.toyIndex, want.toyIdx) << i;
            EXPECT_EQ(m.curBlockCount, want.curBlockCount) << i;
        }
        EXPECT_EQ(shelf->FocusIdx(), c.focus);
        EXPECT_EQ(shelf->ShowIdx(), c.showIdx);
        EXPECT_EQ(shelf->GroupIdx(), c.groupIdx);
        EXPECT_EQ(ScrollY(), c.scrollY);
        EXPECT_EQ(shelf->ShowRowIndexRange(), c.rows);
        // Rounds up to whole rows: 15 models give 17 / 3 = 5 rows, 16 give 18 / 3 = 6.
        EXPECT_EQ(shelf->content->RectSize().y, kRow * float((c.models + 2) / 3));
        ExpectRowsShowTheirModels();
    }
}

TEST_F(ToyShelfTest, DraggedAndFlungItUsesTheFirstRowsAgainWithoutStaleToys) {
    std::vector<ToyData> cells{Cell(CellType::Addable)};
    // Toy t sits in cell t + 1, complete when t is odd and unfinished when even, so a reused cell
    // has to change both its portrait and its bar. The toyless cells up to 30 make ten rows, twice
    // the number of views.
    for (int32_t t = 0; t < 12; ++t) cells.push_back(t % 2 ? Done(t) : Cell(CellType::Toy, t, t + 1, 24));
    cells = Fill(cells, 20, CellType::Empty);
    cells = Fill(cells, 30, CellType::Addable);
    SetCells(cells);
    shelf->Init();
    Frames(1);
    ASSERT_EQ(ScrollY(), 0);
    // the pool's first five rows are all there are, waiting or in use, from start to end
    const size_t rowViews = shelf->content->ChildCount();
    EXPECT_EQ(rowViews, 5u);

    auto* view = shelf->ScrollView();
    const engine::Vec2 centre = CentreOf(*view);
    float furthest = 0;
    auto check = [&] {
        ExpectRowsShowTheirModels();
        // Two rows fit at rest; between two resting places a third is partly in sight.
        EXPECT_LE(view->CreatedRowCount(), 3);
        EXPECT_EQ(shelf->content->ChildCount(), rowViews);
        furthest = std::max(furthest, ScrollY());
    };
    // a quick flick up: the finger moves 600 units in a few frames, then coasts
    Down(centre);
    for (int i = 1; i <= 6; ++i) {
        Move(centre + engine::Vec2{0, 100.f * float(i)});
        check();
    }
    Up(centre + engine::Vec2{0, 600});
    // Taken at release, so any distance beyond it comes from coasting and not from the finger.
    const float released = ScrollY();
    for (int f = 0; f < 240; ++f) {
        Frames(1);
        check();
    }
    EXPECT_GT(furthest, released + kRow) << "the fling coasts on after the finger goes";
    // and back down to the top with a long slow drag
    Down(centre);
    for (int i = 1; i <= 40; ++i) {
        Move(centre - engine::Vec2{0, 90.f * float(i)});
        check();
    }
    Up(centre - engine::Vec2{0, 3600});
    // Time for the list to come to rest after the long drag, before the position is compared with
    // the top.
    RunFor(2);
    check();
    EXPECT_NEAR(ScrollY(), 0, 0.01f);
    EXPECT_EQ(shelf->ShowRowIndexRange(), (std::pair<int32_t, int32_t>{0, 1}));
}

TEST_F(ToyShelfTest, ATapOpensTheToyListForAFreeCellAndTheDetailForAToy) {
    // cell 4 is damaged: it says it holds a toy that the toy table does not have
    SetCells(Fill({Done(0), Cell(CellType::Toy, 2, 6, 36), Cell(CellType::Addable), Cell(CellType::Addable),
                   Cell(CellType::Toy, 99, 3, 10)},
                  6, CellType::Empty));
    struct Case {
        int32_t cell;
        StandInPopup* opens;
        int32_t spawnCellIdx, selectedCellIdx;
    };
    const Case cases[] = {
        {3, toyList, 3, -1},  // the free cell tapped, not the first free one
        {1, toyDetail, -1, 1}, {0, toyDetail, -1, 0}, {4, nullptr, -1, -1},  // no such toy
        {5, nullptr, -1, -1},                                                // not yet available
        {14, nullptr, -1, -1},  // past the player's cells (scrolled into sight first)
    };
    auto* popups = KQ::UI::PopupManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        KQ::Logic::GlobalValue::ResetForTests();
        shelf->Init();
        if (c.cell >= 6) shelf->ScrollView()->ScrollToItem(c.cell / 3);
        Frames(1);
        engine::Node* button = FindNamed(*shelf, "ToyCell:" + std::to_string(c.cell));
        ASSERT_NE(button, nullptr);
        const int clicks = EffectCount("ButtonClick");
        const int list = toyList->opened, detail = toyDetail->opened;
        Tap(CentreOf(*button));
        RunFor(0.5f);
        EXPECT_EQ(toyList->opened - list, c.opens == toyList ? 1 : 0);
        EXPECT_EQ(toyDetail->opened - detail, c.opens == toyDetail ? 1 : 0);
        EXPECT_EQ(EffectCount("ButtonClick") - clicks, c.opens ? 1 : 0);
        EXPECT_EQ(KQ::Logic::GlobalValue::Instance()->spawnCellIdx, c.spawnCellIdx);
        const auto& request = KQ::Logic::GlobalValue::Instance()->detailRequest;  // the stand-in leaves it
        EXPECT_EQ(request ? request->cellIdx : -1, c.selectedCellIdx);
        while (!popups->PopupStack().empty()) {
            popups->PopHidePopup();
            RunFor(0.5f);
        }
    }
    // a drag that starts on a free cell scrolls and taps nothing
    shelf->Init();
    Frames(1);
    const engine::Vec2 at = CentreOf(*FindNamed(*shelf, "ToyCell:2"));
    Down(at);
    for (int i = 1; i <= 5; ++i) Move(at + engine::Vec2{0, 30.f * float(i)});
    Up(at + engine::Vec2{0, 150});
    RunFor(0.5f);
    EXPECT_GT(ScrollY(), 0);
    EXPECT_TRUE(popups->PopupStack().empty());
    EXPECT_EQ(KQ::Logic::GlobalValue::Instance()->spawnCellIdx, -1);
}

// The free cell a tap chooses goes with the toy list's opening only: a tap the popup manager
// refuses (another opening runs) leaves no chosen cell behind for a later opening of the list,
// and does not change the one chosen for the list that is opening.
TEST_F(ToyShelfTest, ATapOnAFreeCellThatCannotOpenTheListChoosesNoCell) {
    SetCells(Fill({Done(0), Cell(CellType::Addable), Cell(CellType::Addable)}, 6, CellType::Empty));
    shelf->Init();
    Frames(1);
    auto* popups = KQ::UI::PopupManager::Instance();
    auto* global = KQ::Logic::GlobalValue::Instance();
    auto tapCell = [this](int cell) { Tap(CentreOf(*FindNamed(*shelf, "ToyCell:" + std::to_string(cell)))); };

    popups->ShowPopup(PopupType::ToyDetailPopup, false, 0.5f);  // another popup's opening runs
    tapCell(2);
    ASSERT_TRUE(popups->IsTransition());
    EXPECT_EQ(global->spawnCellIdx, -1);
    RunFor(1.f);
    EXPECT_EQ(toyList->opened, 0);
    popups->PopHidePopup();
    RunFor(0.5f);

    tapCell(2);
    EXPECT_EQ(global->spawnCellIdx, 2);
    tapCell(1);  // while the list opens for cell 2
    EXPECT_EQ(global->spawnCellIdx, 2);
    RunFor(0.5f);
    EXPECT_EQ(toyList->opened, 1);
}

TEST_F(ToyShelfTest, DrawsNoToyBeforeItsFirstInitAndGivesEveryPortraitBack) {
    EXPECT_EQ(shelf->toyPool, nullptr);
    EXPECT_EQ(shelf->content->ChildCount(), 0u) << "no row before the first Init";
    SetCells(Fill({Done(0), Cell(CellType::Toy, 1, 6, 24), Done(2), Done(3), Cell(CellType::Toy, 4, 1, 30)},
                  6, CellType::Addable));
    shelf->Init();
    Frames(1);
    ASSERT_NE(shelf->toyPool, nullptr);
    auto* pool = shelf->toyPool;
    int placed = 0;
    // A portrait in use hangs under a cell's slot and a spare one under the pool, so this counts
    // those handed out.
    for (auto* p : pool->toyPortraits) placed += p->Parent() != pool;
    EXPECT_EQ(placed, 5);

    // built again on a changed record: the same pool, the toys where they now are
    SetCells(Fill({Done(0), Done(1)}, 3, CellType::Addable));
    shelf->Init();
    Frames(1);
    EXPECT_EQ(shelf->toyPool, pool);
    ExpectRowsShowTheirModels();

    shelf->ReleaseValues();
    EXPECT_TRUE(shelf->Models().empty());
    // First above last is the empty range: no row is in use.
    EXPECT_EQ(shelf->ShowRowIndexRange(), (std::pair<int32_t, int32_t>{0, -1}));
    for (auto* p : pool->toyPortraits) {
        EXPECT_EQ(p->Parent(), pool);
        EXPECT_FALSE(p->ActiveSelf());
    }
}

}  // namespace
}  // namespace KQ::Test
