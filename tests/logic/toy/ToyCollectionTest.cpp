#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "lib/GameUtil.h"
#include "lib/Localization.h"
#include "lib/SingletonRegistry.h"
#include "logic/toy/GlobalValue.h"
#include "logic/toy/ToyCollection.h"
#include "logic/toy/ToyRules.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/SdbLoader.h"
#include "sdb/ToyCollectionSetting.h"

namespace {

using KQ::CellType;
using KQ::ToyData;
using KQ::Logic::GlobalValue;
using KQ::Logic::ToyChange;
using KQ::Logic::ToyChangeResult;
using KQ::Logic::ToyCollection;
using KQ::Logic::ToyRules;
using KQ::Logic::ToyType;
using Cells = std::vector<ToyData>;

/// Keeps every text stored for the user record, in order.
class RecordingStore : public engine::MemoryPrefStore {
  public:
    // Copies only the user record and then passes every key on, so reads still work and the size
    // of userStores is the number of times the record was saved.
    void SetString(const std::string& key, const std::string& value) override {
        if (key == "UserInfo") userStores.push_back(value);
        MemoryPrefStore::SetString(key, value);
    }
    std::vector<std::string> userStores;
};

// Five toys: toy 0 fills 5 at a time up to 15, toy 1 4 up to 8, the others 6 up to 12. Three
// toys may be opened from the start and two more once two are complete.
KQ::Sdb::ToyCollectionSetting Toys() {
    // A toy row is its name, its number of fills and the blocks per fill, so toy_a holds 3 * 5 =
    // 15. A condition is the number of complete toys it needs and the number of toys it opens: 3
    // at the start, 3 + 2 = 5 from two complete.
    KQ::Sdb::ToyCollectionSetting t;
    t.toyCollectionDataArray = {
        {"toy_a", 3, 5}, {"toy_b", 2, 4}, {"toy_c", 2, 6}, {"toy_d", 2, 6}, {"toy_e", 2, 6}};
    t.toyConditions = {{0, 3}, {2, 2}};
    return t;
}

// Builds a cell as the game should leave it, with the name taken from the table. toyIdx must be 0
// to 4, because the lookup is not range checked.
ToyData Placed(int32_t toyIdx, CellType type, int32_t cur, int32_t max) {
    ToyData d(toyIdx, type);
    d.curBlockCount = cur;
    d.blockCountMax = max;
    d.toyName = Toys().toyCollectionDataArray[static_cast<size_t>(toyIdx)].toyName;
    return d;
}
ToyData Free() {
    return {ToyData::kNoToy, CellType::Addable};
}
ToyData Shut() {
    return {ToyData::kNoToy, CellType::Empty};
}

class ToyCollectionTest : public ::testing::Test {
  protected:
    // The order matters: old singletons go first, then the store and the tables are put in place,
    // and only then is the user record initialised, since it is read from the store. Saves made
    // during this start are dropped so that a test counts its own.
    void SetUp() override {
        Clean();
        auto s = std::make_unique<RecordingStore>();
        // Ownership moves to PrefStore on the next line, so the plain pointer has to be taken
        // before that.
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set({});
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Set(Toys());
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        store->userStores.clear();
    }
    // The store is replaced here, so the store pointer must not be used afterwards.
    void TearDown() override {
        Clean();
        engine::PrefStore::Install(nullptr);
    }
    // Runs both before and after a test, so a test does not depend on what an earlier one left
    // behind. It leaves the installed store alone.
    static void Clean() {
        engine::Engine::Get().Reset();
        KQ::Util::SingletonRegistry::ResetAllForTests();
        GlobalValue::ResetForTests();
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Reset();
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Reset();
    }

    static KQ::UserInfo& User() { return KQ::GameDataManager2::Instance()->userInfo_Cache; }
    static Cells& CellsNow() { return *User().toyIdList; }
    static int32_t BlocksNow() { return User().block->val; }
    // Changes the cached record in memory without saving it. The store therefore sees these cells
    // and blocks only if the change under test saves them.
    void Start(Cells cells, int32_t blocks) {
        *User().toyIdList = std::move(cells);
        User().block->val = blocks;
    }
    /// The user record as the last store left it.
    nlohmann::json LastStored() const { return nlohmann::json::parse(store->userStores.back()); }
    /// The cells and blocks a new launch reads from the store after a kill.
    static std::pair<Cells, int32_t> Relaunched() {
        // Dropping the singletons throws the cached record away while the store stays, as when the
        // process is killed. References into the old record are invalid from here on; the result
        // is returned as copies.
        KQ::Util::SingletonRegistry::ResetAllForTests();
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        return {CellsNow(), BlocksNow()};
    }

    RecordingStore* store = nullptr;
};

// Complete cells are those holding a toy at its maximum, whatever their type says; the
// conditions whose requirement is met add up.
TEST_F(ToyCollectionTest, OpenCountFollowsTheCompletionCount) {
    struct Case {
        const char* name;
        Cells cells;
        int32_t complete;
        int32_t open;
    };
    // Only the conditions that are met are added: with one complete toy that is 3, with two it is
    // 3 + 2 = 5, and a third complete toy adds nothing because no further condition exists.
    const std::vector<Case> cases = {
        {"new player", {Free(), Free(), Shut(), Shut()}, 0, 3},
        {"one complete, one in progress",
         {Placed(0, CellType::ToyDone, 15, 15), Placed(1, CellType::Toy, 4, 8), Free()},
         1,
         3},
        {"two complete",
         {Placed(0, CellType::ToyDone, 15, 15), Placed(1, CellType::ToyDone, 8, 8), Free()},
         2,
         5},
        {"a full cell not yet marked done counts",
         {Placed(0, CellType::ToyDone, 15, 15), Placed(1, CellType::Toy, 8, 8)},
         2,
         5},
        {"a done cell short of its maximum does not",
         {Placed(0, CellType::ToyDone, 15, 15), Placed(1, CellType::ToyDone, 4, 8)},
         1,
         3},
        {"three complete",
         {Placed(0, CellType::ToyDone, 15, 15), Placed(1, CellType::ToyDone, 8, 8),
          Placed(2, CellType::ToyDone, 12, 12)},
         3,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToyRules::GetCompleteCount(c.cells), c.complete);
        EXPECT_EQ(ToyRules::GetOpenCount(c.cells, Toys()), c.open);
    }
}

// Toy 0 complete, toy 1 in two cells (the first, in progress, counts), an Empty and an Addable
// cell holding stale indexes; two toys complete, which opens 3 toys here.
TEST_F(ToyCollectionTest, ToyStateForEachKindOfCell) {
    KQ::Sdb::ToyCollectionSetting toys = Toys();
    // Raising the second requirement from 2 to 3 keeps the open count at 3 although two toys are
    // complete, so toys 3 and 4 stay locked.
    toys.toyConditions = {{0, 3}, {3, 2}};
    const Cells cells = {Placed(0, CellType::ToyDone, 15, 15),
                         Placed(1, CellType::Toy, 4, 8),
                         Placed(1, CellType::ToyDone, 8, 8),
                         Free(),
                         {2, CellType::Empty},
                         {3, CellType::Addable}};
    // Toy 2 is below the open count and its Empty cell does not count as holding it, so it can be
    // opened. Toy 3 stays locked in spite of its Addable cell. Index 5 is past the table and -999
    // is no toy; both must come back as locked and not read out of range.
    const std::vector<std::pair<int32_t, ToyType>> expected = {
        {0, ToyType::Completed}, {1, ToyType::Progressing}, {2, ToyType::CanOpen},   {3, ToyType::Locked},
        {4, ToyType::Locked},    {5, ToyType::Locked},      {-999, ToyType::Locked},
    };
    for (const auto& [toy, type] : expected)
        EXPECT_EQ(ToyRules::GetToyType(cells, toys, toy), type) << "toy " << toy;
}

// The order goes by state and not by toy index: complete, in progress, openable, locked, then the
// closing row with id 999999. That is why toy 2 stands before toy 0 here.
TEST_F(ToyCollectionTest, ToyListPutsCompleteToysFirstAndEndsWithComingSoon) {
    const Cells cells = {Placed(2, CellType::ToyDone, 12, 12), Placed(0, CellType::Toy, 10, 15), Free()};
    std::vector<std::pair<int32_t, ToyType>> rows;
    for (const auto& row : ToyRules::GetToyList(cells, Toys())) rows.emplace_back(row.toyId, row.toyType);
    const std::vector<std::pair<int32_t, ToyType>> expected = {
        {2, ToyType::Completed}, {0, ToyType::Progressing}, {1, ToyType::CanOpen},
        {3, ToyType::Locked},    {4, ToyType::Locked},      {999999, ToyType::ComingSoon},
    };
    EXPECT_EQ(rows, expected);
    const auto list = ToyRules::GetToyList(cells, Toys());
    // A placed toy takes its progress from its cell, 10 of 15. Toy 1 is not placed, so it shows 0
    // and its 4 blocks per fill come from the table.
    EXPECT_EQ(list[1].curBlockCount, 10);
    EXPECT_EQ(list[1].totalBlockCount, 15);
    EXPECT_EQ(list[2].curBlockCount, 0);
    EXPECT_EQ(list[2].blockFillOnce, 4);
}

TEST_F(ToyCollectionTest, TheFirstToyCostsNothingButStillGetsItsFirstFill) {
    // The price of opening is one fill, 4 blocks for toy 1, with toy 0 as the free exception.
    // Opening it with no blocks at all still puts it at 5 of 15.
    EXPECT_EQ(ToyRules::GetOpenPrice(Toys(), 0), 0);
    EXPECT_EQ(ToyRules::GetOpenPrice(Toys(), 1), 4);
    Start({Free(), Free(), Shut(), Shut()}, 0);
    EXPECT_EQ(ToyCollection::OpenToy(0), (ToyChangeResult{ToyChange::Opened, 0}));
    EXPECT_EQ(CellsNow()[0], Placed(0, CellType::Toy, 5, 15));
    EXPECT_EQ(BlocksNow(), 0);
}

// Opening toy 1 (price 4) with exactly 4 blocks: the toy at 4 of 8, no block left, one more
// Empty cell at the end, the cell selected, the tapped cell forgotten.
TEST_F(ToyCollectionTest, OpenGoesIntoTheTappedCellElseTheFirstFreeOne) {
    struct Case {
        const char* name;
        int32_t spawnCellIdx;
        int32_t target;
    };
    for (const Case& c : {Case{"from the toy list", -1, 0}, Case{"from the second free cell", 1, 1}}) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh record and store, so the fixture is set up and torn down inside
        // the loop. The framework's own calls around it do no harm, since SetUp begins by cleaning
        // and TearDown can run twice.
        SetUp();
        Start({Free(), Free(), Shut(), Shut()}, 4);
        // -1 means that no cell was tapped, and the first free cell is taken.
        GlobalValue::Instance()->spawnCellIdx = c.spawnCellIdx;
        EXPECT_EQ(ToyCollection::OpenToy(1), (ToyChangeResult{ToyChange::Opened, c.target}));
        Cells expected = {Free(), Free(), Shut(), Shut(), Shut()};
        expected[static_cast<size_t>(c.target)] = Placed(1, CellType::Toy, 4, 8);
        EXPECT_EQ(CellsNow(), expected);
        EXPECT_EQ(BlocksNow(), 0);
        EXPECT_EQ(GlobalValue::Instance()->spawnCellIdx, -1);
        ASSERT_NE(GlobalValue::Instance()->SelectedToyData(), nullptr);
        // Compares addresses, not just contents: the selection must point into the live list.
        // Adding the Empty cell can move the vector's storage, so an address taken before that
        // would no longer match.
        EXPECT_EQ(GlobalValue::Instance()->SelectedToyData(), &CellsNow()[static_cast<size_t>(c.target)]);
        TearDown();
    }
}

// Every refused change leaves the cells, the blocks and the store as they were; only too few
// blocks tells the player.
TEST_F(ToyCollectionTest, RefusedChangesChangeNothing) {
    struct Case {
        const char* name;
        Cells cells;
        int32_t blocks;
        int32_t spawnCellIdx;
        bool open;  // else fill
        // A toy index when opening, a cell index when filling.
        int32_t arg;
        ToyChange change;
    };
    // With no toy complete, toys 0 to 2 can be opened, so toy 3 is locked. The list has four
    // cells, which puts indexes 4 and 9 past its end.
    const Cells fresh = {Free(), Free(), Shut(), Shut()};
    const Cells one = {Placed(1, CellType::Toy, 4, 8), Free(), Shut()};
    const std::vector<Case> cases = {
        {"open with too few blocks", fresh, 3, -1, true, 1, ToyChange::NotEnoughBlock},
        {"fill with too few blocks", one, 3, -1, false, 0, ToyChange::NotEnoughBlock},
        {"open a placed toy", one, 50, -1, true, 1, ToyChange::NotOpenable},
        {"open a locked toy", fresh, 50, -1, true, 3, ToyChange::NotOpenable},
        {"open with no free cell",
         {Placed(1, CellType::Toy, 4, 8), Shut()},
         50,
         -1,
         true,
         2,
         ToyChange::NoAddableCell},
        {"open into a tapped cell that is not free", fresh, 50, 2, true, 1, ToyChange::CellNotAddable},
        {"open into a tapped cell past the shelf", fresh, 50, 9, true, 1, ToyChange::CellNotAddable},
        {"fill a complete toy",
         {Placed(1, CellType::ToyDone, 8, 8), Shut()},
         50,
         -1,
         false,
         0,
         ToyChange::AlreadyComplete},
        {"fill a free cell", fresh, 50, -1, false, 0, ToyChange::NoToyInCell},
        {"fill past the shelf", fresh, 50, -1, false, 4, ToyChange::NoToyInCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start replaces the cells and blocks for each case, but the recorded saves are not
        // cleared in between, so one unwanted save would fail its own case and those after it.
        Start(c.cells, c.blocks);
        GlobalValue::Instance()->spawnCellIdx = c.spawnCellIdx;
        int toasts = 0;
        const auto toast = [&toasts] { ++toasts; };
        const ToyChangeResult r =
            c.open ? ToyCollection::OpenToy(c.arg, toast) : ToyCollection::FillToyOnce(c.arg, toast);
        EXPECT_EQ(r.change, c.change);
        EXPECT_EQ(toasts, c.change == ToyChange::NotEnoughBlock ? 1 : 0);
        EXPECT_EQ(CellsNow(), c.cells);
        EXPECT_EQ(BlocksNow(), c.blocks);
        // A refused opening must keep the tapped cell, unlike a successful one, which sets it back
        // to -1.
        EXPECT_EQ(GlobalValue::Instance()->spawnCellIdx, c.spawnCellIdx);
        EXPECT_TRUE(store->userStores.empty());
    }
}

// Toy 1 fills 4 at a time up to 8. The last fill completes it and frees the first Empty cell;
// a further fill does nothing. A maximum that is no whole number of fills (a toy of an older
// table) is reached, never passed.
TEST_F(ToyCollectionTest, FillsUpToTheMaximumAndNeverPast) {
    // The blocks go 20, 16, 12 while the toy goes 0, 4, 8. Completing turns the first Empty cell,
    // index 2, into a free one and leaves the last one shut.
    Start({Placed(1, CellType::Toy, 0, 8), Free(), Shut(), Shut()}, 20);
    EXPECT_EQ(ToyCollection::FillToyOnce(0), (ToyChangeResult{ToyChange::Filled, 0}));
    EXPECT_EQ(CellsNow()[0], Placed(1, CellType::Toy, 4, 8));
    EXPECT_EQ(ToyCollection::FillToyOnce(0), (ToyChangeResult{ToyChange::Completed, 0}));
    EXPECT_EQ(CellsNow(), (Cells{Placed(1, CellType::ToyDone, 8, 8), Free(), Free(), Shut()}));
    EXPECT_EQ(BlocksNow(), 12);
    EXPECT_EQ(ToyCollection::FillToyOnce(0).change, ToyChange::AlreadyComplete);
    EXPECT_EQ(BlocksNow(), 12);

    // 8 + 4 would be 12, so the count stops at the maximum of 10. The full price of 4 is still
    // taken, 20 - 4 = 16, and with no Empty cell to free, a free one is appended.
    Start({Placed(1, CellType::Toy, 8, 10), Free()}, 20);
    EXPECT_EQ(ToyCollection::FillToyOnce(0).change, ToyChange::Completed);
    EXPECT_EQ(CellsNow(), (Cells{Placed(1, CellType::ToyDone, 10, 10), Free(), Free()}));
    EXPECT_EQ(BlocksNow(), 16);
}

// With one toy complete, toys 0–2 may be opened; completing a second opens toys 3 and 4. With
// no Empty cell left, the completion appends a free one.
TEST_F(ToyCollectionTest, CompletingAToyOpensTheNextToysAndFreesACell) {
    Start({Placed(0, CellType::ToyDone, 15, 15), Placed(1, CellType::Toy, 4, 8)}, 4);
    // Reads the live cells on each call, so the same lambda gives the states before and after the
    // fill.
    const auto states = [] {
        std::vector<ToyType> out;
        for (int32_t i = 0; i < 5; ++i) out.push_back(ToyRules::GetToyType(CellsNow(), Toys(), i));
        return out;
    };
    EXPECT_EQ(states(), (std::vector<ToyType>{ToyType::Completed, ToyType::Progressing, ToyType::CanOpen,
                                              ToyType::Locked, ToyType::Locked}));
    EXPECT_EQ(ToyCollection::FillToyOnce(1).change, ToyChange::Completed);
    EXPECT_EQ(states(), (std::vector<ToyType>{ToyType::Completed, ToyType::Completed, ToyType::CanOpen,
                                              ToyType::CanOpen, ToyType::CanOpen}));
    EXPECT_EQ(CellsNow().size(), 3u);
    EXPECT_EQ(CellsNow().back(), Free());
}

// A run of every change: the list never shrinks, each cell only moves forward (Empty → Addable
// → Toy → ToyDone), and each opening adds exactly one cell.
TEST_F(ToyCollectionTest, CellsOnlyGrowAndMoveForward) {
    // Gives the cell types an order of their own, so the test does not depend on the numeric
    // values of the enum. An unknown type ranks -1 and fails against any known one.
    const auto rank = [](CellType t) {
        switch (t) {
            case CellType::Empty:
                return 0;
            case CellType::Addable:
                return 1;
            case CellType::Toy:
                return 2;
            case CellType::ToyDone:
                return 3;
        }
        return -1;
    };
    // Far more than the run costs: 4 + 4 for toy 1 and 6 + 6 for toy 2, 20 in all. No step can be
    // refused for lack of blocks.
    User().block->val = 1000;
    Cells before = CellsNow();
    // Compares the live cells with the copy from the previous step and then makes them the new
    // baseline, so it has to be called after each change.
    const auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        const Cells& now = CellsNow();
        // Must stop the check when the list got shorter, because the loop below indexes the new
        // list by the old size. It leaves only this lambda, not the whole test.
        ASSERT_GE(now.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_GE(rank(now[i].cellType), rank(before[i].cellType)) << "cell " << i;
            // Once a cell holds a toy, it must keep that same toy in all later steps.
            if (ToyRules::HoldsToy(before[i].cellType)) {
                EXPECT_EQ(now[i].toyIdx, before[i].toyIdx) << "cell " << i;
            }
        }
        before = now;
    };
    ASSERT_EQ(ToyCollection::GiveFirstToy().change, ToyChange::Completed);
    check("first toy");
    // With one toy complete the open count is 3, so both toys can be opened without waiting for
    // the other. Each starts with one of its two fills, and the next fill completes it.
    for (const int32_t toy : {1, 2}) {
        const size_t size = CellsNow().size();
        const ToyChangeResult opened = ToyCollection::OpenToy(toy);
        ASSERT_EQ(opened.change, ToyChange::Opened);
        EXPECT_EQ(CellsNow().size(), size + 1);
        check("open");
        while (ToyCollection::FillToyOnce(opened.cellIdx).change == ToyChange::Filled) check("fill");
        check("complete");
    }
    // The fill loop ends at any result other than Filled, a refusal included. The count of 3
    // proves that both toys really reached their maximum.
    EXPECT_EQ(ToyRules::GetCompleteCount(CellsNow()), 3);
    EXPECT_EQ(ToyRules::GetOpenCount(CellsNow(), Toys()), 5);
}

// Each change is one store that holds the cells and the blocks together, so a kill right after
// it (or during it) never keeps one without the other.
TEST_F(ToyCollectionTest, AKillRightAfterAChangeLosesNeitherTheBlocksNorTheCells) {
    struct Case {
        const char* name;
        Cells cells;
        bool open;
        int32_t arg;
        ToyChange change;
    };
    const std::vector<Case> cases = {
        {"open", {Free(), Free(), Shut()}, true, 1, ToyChange::Opened},
        {"fill", {Placed(2, CellType::Toy, 0, 12), Shut()}, false, 0, ToyChange::Filled},
        {"completing fill", {Placed(2, CellType::Toy, 6, 12), Shut()}, false, 0, ToyChange::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Start(c.cells, 30);
        const ToyChangeResult r = c.open ? ToyCollection::OpenToy(c.arg) : ToyCollection::FillToyOnce(c.arg);
        ASSERT_EQ(r.change, c.change);
        // Taken as copies before Relaunched throws the cached record away.
        const Cells cells = CellsNow();
        const int32_t blocks = BlocksNow();
        // Opening leaves 30 - 4 = 26 blocks and a fill of toy 2 leaves 24. The check makes sure
        // that blocks were really spent, so the comparison after the relaunch covers both halves
        // of the change.
        EXPECT_LT(blocks, 30);
        EXPECT_EQ(store->userStores.size(), 1u);
        EXPECT_EQ(Relaunched(), std::make_pair(cells, blocks));
        TearDown();
    }
}

// The collection tutorial: the new player's first toy complete in cell 0 for no blocks, two
// free and two shut cells after it, the tutorial marked, all in one store.
TEST_F(ToyCollectionTest, TheFirstToyIsGivenCompleteInOneStore) {
    const int32_t blocks = BlocksNow();
    EXPECT_EQ(ToyCollection::GiveFirstToy(), (ToyChangeResult{ToyChange::Completed, 0}));
    const Cells expected = {Placed(0, CellType::ToyDone, 15, 15), Free(), Free(), Shut(), Shut()};
    EXPECT_EQ(CellsNow(), expected);
    EXPECT_EQ(BlocksNow(), blocks);
    ASSERT_EQ(store->userStores.size(), 1u);
    EXPECT_EQ(LastStored()["isPlayedCollectionTuto"]["val"], true);
    const auto [cells, stock] = Relaunched();
    EXPECT_EQ(cells, expected);
    EXPECT_EQ(stock, blocks);

    // a damaged or imported record with no free cell: the gift gets a cell of its own at the end
    // and the cells the record has stay as they are, but for the usual shut cell that opens
    Start({Placed(1, CellType::Toy, 4, 8), Shut()}, 5);
    store->userStores.clear();
    EXPECT_EQ(ToyCollection::GiveFirstToy(), (ToyChangeResult{ToyChange::Completed, 2}));
    const Cells mended = {Placed(1, CellType::Toy, 4, 8), Free(), Placed(0, CellType::ToyDone, 15, 15),
                          Shut()};
    EXPECT_EQ(CellsNow(), mended);
    EXPECT_EQ(BlocksNow(), 5);
    ASSERT_EQ(store->userStores.size(), 1u);
    EXPECT_EQ(Relaunched().first, mended);
}

TEST_F(ToyCollectionTest, FindEmptyAndChangeToAddableFreesTheFirstShutCellOrAppendsOne) {
    // The first call frees index 1 and the second index 2. The third finds no shut cell left and
    // appends a free one, so three cells become four.
    Cells cells = {Placed(0, CellType::ToyDone, 15, 15), Shut(), Shut()};
    KQ::Util::GameUtil::FindEmptyAndChangeToAddable(cells, false);
    EXPECT_EQ(cells, (Cells{Placed(0, CellType::ToyDone, 15, 15), Free(), Shut()}));
    KQ::Util::GameUtil::FindEmptyAndChangeToAddable(cells, false);
    KQ::Util::GameUtil::FindEmptyAndChangeToAddable(cells, false);
    EXPECT_EQ(cells, (Cells{Placed(0, CellType::ToyDone, 15, 15), Free(), Free(), Free()}));
    EXPECT_TRUE(store->userStores.empty());

    // The flag decides about saving: the calls with false above left the store untouched, and true
    // saves the record once. The first shut cell of the starting record is index 2, which is the
    // one read back below.
    KQ::Util::GameUtil::FindEmptyAndChangeToAddable(CellsNow(), true);
    ASSERT_EQ(store->userStores.size(), 1u);
    EXPECT_EQ(LastStored()["toyIdList"][2]["cellType"], static_cast<int>(CellType::Addable));
}

// Every toy of the shipped toy table has an English name.
TEST(ToyNames, EveryShippedToyHasAnEnglishName) {
    std::string error;
    const auto toys = KQ::Sdb::SdbLoader::Load<KQ::Sdb::ToyCollectionSetting>(error);
    ASSERT_TRUE(toys) << error;
    ASSERT_FALSE(toys->toyCollectionDataArray.empty());
    for (const auto& toy : toys->toyCollectionDataArray) {
        const std::string name = KQ::Util::Localization::Term(toy.toyName);
        EXPECT_NE(name, toy.toyName) << "a term without a text reads as itself";
        EXPECT_FALSE(name.empty()) << toy.toyName;
    }
}

}  // namespace
