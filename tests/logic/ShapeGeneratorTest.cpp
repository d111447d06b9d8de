#include <algorithm>
#include <set>

#include "engine/Log.h"
#include "logic/ShapeFixture.h"
#include "logic/ShapeGenerator.h"
#include "logic/ShapeItemInterface.h"

namespace {

using KQ::Logic::OnBlockType;
using KQ::Logic::SaveShapeData;
using KQ::Logic::Shape;
using KQ::Test::KindDef;
using KQ::Test::Rows;
using KQ::Tutorial::ShapeLockType;

class ShapeGeneratorTest : public KQ::Test::ShapeScreenTest {
  protected:
    int CountOf(const std::vector<int>& ids, int id) {
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
    int LayerCount(const Shape* s) {
        return static_cast<int>(
            std::count(s->blockTypeList.begin(), s->blockTypeList.end(), OnBlockType::LayerBlock2));
    }
};

// ---- the weighted draw ----

TEST_F(ShapeGeneratorTest, DrawWalksTruncatedHundredthsAndKeepsTheLastChoiceWhenTheWalkFallsShort) {
    // 0.019 each: the total gives r in [0, 5) but the walk only reaches 1, 2, 3
    SetCatalogue({{{"#"}, 1, {{0, 0.019f}}}, {{"##"}, 1, {{0, 0.019f}}}, {{"###"}, 1, {{0, 0.019f}}}});
    Build();
    gen->SetCanUseShapeList(0);
    const int expectedByR[5] = {0, 0, 1, 2, 0};  // r = 4: nothing reached, index 0 stands
    std::set<int> seenR;
    for (uint64_t seed = 1; seed < 60; ++seed) {
        engine::Random::Seed(seed);
        const int r = engine::Random::Range(0, 5);
        seenR.insert(r);
        engine::Random::Seed(seed);
        EXPECT_EQ(gen->GetRandomShapeIdxByFrequency(), expectedByR[r]) << "seed " << seed << " r " << r;
    }
    EXPECT_EQ(seenR.size(), 5u);
}

TEST_F(ShapeGeneratorTest, KindsBelowOneHundredthAreOnlyDrawnAsTheFirstKindAtRZero) {
    // a kind of weight 0.005 between two others is never drawn
    SetCatalogue({{{"#"}, 1, {{0, 0.5f}}}, {{"##"}, 1, {{0, 0.005f}}}, {{"###"}, 1, {{0, 0.5f}}}});
    Build();
    gen->SetCanUseShapeList(0);
    std::set<int> drawn;
    for (int i = 0; i < 400; ++i) drawn.insert(gen->GetRandomShapeIdxByFrequency());
    EXPECT_EQ(drawn, (std::set<int>{0, 2}));

    // a total below one hundredth makes r always 0: the first kind, even at weight 0
    SetCatalogue({{{"#"}, 1, {{0, 0.f}}}, {{"##"}, 1, {{0, 0.005f}}}});
    gen->PreInit();
    gen->SetCanUseShapeList(0);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gen->GetRandomShapeIdxByFrequency(), 0);
}

TEST_F(ShapeGeneratorTest, EveryReachableKindIsDrawnAndBarsGiveWayWhenNoneIsLeft) {
    // Each row: the weights of kinds 0, 1, ..., the barred kinds, and the kinds that many draws
    // return. A barred draw is retried, so a draw whose only unbarred kinds the walk never
    // reaches must lift the bars instead of retrying for ever.
    struct Case {
        std::vector<float> weights;
        std::vector<int> barred;
        std::set<int> drawn;
    };
    const Case cases[] = {
        // 101 hundredths: r runs 0..100 and the first kind's 100 already reach every r
        {{1.f, 0.01f}, {}, {0}},
        {{1.f, 0.01f}, {0}, {0}},
        // one more hundredth and the last kind has an r of its own
        {{1.f, 0.02f}, {}, {0, 1}},
        {{1.f, 0.02f}, {0}, {1}},
        {{0.01f, 1.f}, {}, {0, 1}},
        {{0.5f, 0.5f, 0.01f}, {}, {0, 1}},
        {{0.5f, 0.5f, 0.01f}, {0, 1}, {0, 1}},
        {{0.5f, 0.005f, 0.5f}, {0, 2}, {0, 2}},
        {{0.019f, 0.019f, 0.019f}, {0, 1}, {2}},
        {{0.3f, 0.3f, 0.4f}, {0, 2}, {1}},
    };
    Build();
    // a draw that retries far past any sound count is stuck: the capture ends it with a throw
    struct Stuck {};
    int retries = 0;
    engine::Log::SetCapture([&retries](engine::LogLevel, const std::string& line) {
        if (line.starts_with("_____IGNORE!!") && ++retries > 100000) throw Stuck{};
    });
    for (const Case& c : cases) {
        std::vector<KindDef> kinds;
        for (float w : c.weights) kinds.push_back({{"#"}, 1, {{0, w}}});
        SetCatalogue(kinds);
        gen->PreInit();
        gen->SetCanUseShapeList(0);
        engine::Random::Seed(21);
        std::set<int> drawn;
        try {
            for (int i = 0; i < 3000; ++i) {
                gen->blockIgnoreList = c.barred;
                gen->currBlockIgnoreList.clear();
                retries = 0;
                drawn.insert(gen->GetRandomShapeIdxByFrequency());
            }
        } catch (Stuck) {
            ADD_FAILURE() << "the draw never ends; weights " << testing::PrintToString(c.weights)
                          << " barred " << testing::PrintToString(c.barred);
        }
        EXPECT_EQ(drawn, c.drawn) << "weights " << testing::PrintToString(c.weights) << " barred "
                                  << testing::PrintToString(c.barred);
    }
    engine::Log::ClearCapture();
}

TEST_F(ShapeGeneratorTest, UnlockedKindsFollowTheLineCountAndTheirCurrentBand) {
    SetCatalogue({{{"#"}, 1, {{0, 0.5f}, {10, 0.2f}}}, {{"##"}, 1, {{5, 0.3f}}}, {{"###"}, 1, {{20, 1.f}}}});
    Build();
    engine::LogCapture log;
    struct Case {
        int line;
        std::vector<int> ids;
        float total;
    };
    for (const Case& c : {Case{0, {0}, 0.5f}, Case{4, {0}, 0.5f}, Case{5, {0, 1}, 0.8f},
                          Case{10, {0, 1}, 0.5f}, Case{25, {0, 1, 2}, 1.5f}}) {
        KQ::Logic::InGameData::Instance()->BreakLineCount(c.line);  // the tray follows the counter
        std::vector<int> ids;
        for (auto* k : gen->canUseShapes) ids.push_back(k->shapeId);
        EXPECT_EQ(ids, c.ids) << "line " << c.line;
        EXPECT_NEAR(gen->canUseShapesFrequency, c.total, 1e-5) << "line " << c.line;
    }
    EXPECT_TRUE(log.Contains("FULL FRE: 150"));
}

TEST_F(ShapeGeneratorTest, BarredKindCannotRepeatInItsTrayNorTheNextButMayInTheOneAfter) {
    // kind 0 is barred and heavy, so it is drawn into almost every tray it may appear in
    SetCatalogue({{{"#"}, 1, {{0, 5.f}}}, {{"##"}, 1, {{0, 1.f}}}, {{"###"}, 1, {{0, 1.f}}}});
    Setting().ignoreOverlapIDs = {0};
    Build();
    engine::LogCapture log;
    Start();
    const auto tray1 = TrayIds();
    ASSERT_EQ(CountOf(tray1, 0), 1);
    EXPECT_EQ(gen->blockIgnoreList, std::vector<int>{0});
    EXPECT_TRUE(gen->currBlockIgnoreList.empty());
    EXPECT_TRUE(log.Contains("_____IGNORE!!___Curr__0"));

    TakeBackAll();
    const auto tray2 = TrayIds();
    ASSERT_EQ(tray2.size(), 3u);
    EXPECT_EQ(CountOf(tray2, 0), 0);
    EXPECT_TRUE(log.Contains("_____IGNORE!!_____0"));
    EXPECT_TRUE(gen->blockIgnoreList.empty());

    TakeBackAll();
    EXPECT_EQ(CountOf(TrayIds(), 0), 1);
}

TEST_F(ShapeGeneratorTest, DrawDoesNotHangWhenEveryUsableKindIsBarred) {
    SetCatalogue({{{"#"}, 1, {{0, 1.f}}}, {{"##"}, 1, {{50, 1.f}}}});
    Setting().ignoreOverlapIDs = {0};
    Build();
    Start();
    // only kind 0 is unlocked: the tray is still full
    EXPECT_EQ(TrayIds(), (std::vector<int>{0, 0, 0}));
}

TEST_F(ShapeGeneratorTest, EmptyCatalogueLogsAndDealsNothing) {
    SetCatalogue({});
    Build();
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(gen->shapeList.empty());
    EXPECT_TRUE(log.Contains("Shape Data is NULL!!!!"));
}

// ---- replacement ----

TEST_F(ShapeGeneratorTest, ReplacementRules) {
    // kind 3 weighs 0 at the current line count
    SetCatalogue({{{"#"}}, {{"##"}}, {{"###"}}, {{"#", "#"}, 1, {{0, 0.f}}}, {{"##", "##"}}});
    Build();
    Start();
    struct Case {
        const char* name;
        std::vector<int> canLand;
        std::vector<int> tray;
        int prev;
        std::set<int> expected;  // empty: none
    };
    const Case cases[] = {
        {"previous kind, zero weight and tray kinds are left out", {0, 1, 2, 3, 4}, {1, 2}, 0, {4}},
        {"uniform among the rest", {0, 1, 2, 4}, {}, 0, {1, 2, 4}},
        {"nothing left: the first tray kind when it can land", {0, 1, 3}, {1}, 0, {1}},
        {"first tray kind cannot land: none", {0, 3}, {2}, 0, {}},
        {"empty tray: the previous kind when it can land", {0, 3}, {}, 0, {0}},
        {"empty can-land list: none", {}, {}, 0, {}},
    };
    for (const Case& c : cases) {
        for (auto* s : std::vector<Shape*>(gen->shapeList)) {
            s->ReleaseShape(pool);
            gen->shapePool->Push(s);
        }
        gen->shapeList.clear();
        for (size_t k = 0; k < c.tray.size(); ++k)
            gen->AddBlock(gen->SlotPos(static_cast<int>(k)), false, c.tray[k], 0, false);
        gen->canLandShapeList.clear();
        for (int id : c.canLand) gen->canLandShapeList.push_back(&gen->totalShapes[id]);
        std::set<int> got;
        for (int i = 0; i < 60; ++i) {
            const auto* k = gen->GetShapeDataFromBoard(c.prev);
            got.insert(k ? k->shapeId : -1);
        }
        if (c.expected.empty())
            EXPECT_EQ(got, std::set<int>{-1}) << c.name;
        else
            EXPECT_EQ(got, c.expected) << c.name;
    }
}

// ---- kinds that could land ----

// Whether a kind has room, worked out the slow way: every orientation it may be dealt in (turned
// clockwise up to rotateCnt − 1 times), at every spot where its whole grid lies on the board,
// with no filled cell on a block. An empty locked cell is room: the test asks about blocks only.
bool HasRoomByHand(const KQ::Logic::GameBoard& board, const KQ::Sdb::ShapeData& kind) {
    const auto& layout = kind.shapeArr;
    std::vector<std::vector<bool>> grid(layout.width, std::vector<bool>(layout.height));
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x) grid[x][y] = layout.rows[y].row[x];
    for (int turn = 0; turn < kind.rotateCnt; ++turn) {
        const int w = static_cast<int>(grid.size()), h = static_cast<int>(grid[0].size());
        for (int top = 0; top + h <= 10; ++top)
            for (int left = 0; left + w <= 10; ++left) {
                bool room = true;
                for (int x = 0; x < w; ++x)
                    for (int y = 0; y < h; ++y)
                        if (grid[x][y] && board.onBoard[left + x][top + y]) room = false;
                if (room) return true;
            }
        // clockwise with rows going down: cell (x, y) of a w x h grid moves to (h - 1 - y, x)
        std::vector<std::vector<bool>> turned(h, std::vector<bool>(w));
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y) turned[h - 1 - y][x] = grid[x][y];
        grid = turned;
    }
    return false;
}

TEST_F(ShapeGeneratorTest, KindsThatCouldLandMatchAPlainSearchOfTheBoard) {
    SetCatalogue({
        {{"#"}},                  // 0
        {{"#####"}, 2},           // 1 lying or standing
        {{"####"}},               // 2 lying only
        {{"##", "##"}},           // 3
        {{"###", "###", "###"}},  // 4
        {{"#.", "#.", "##"}, 2},  // 5 an L in its first two turns
        {{"#.", ".#"}, 2},        // 6 barred from the test below
        {{".#.", "###", ".#."}},  // 7
        {{"#.."}},                // 8 the empty cells need room on the board too
        {{"###", "#.."}, 4},      // 9 an L in every turn
        {{"..#", "###"}, 1},      // 10 the L's third turn, never dealt that way
    });
    Setting().ignoreBlockIDs = {6};
    Build();
    Start();
    using BoardRows = std::vector<std::string>;  // '.' empty, 'N' a block, '#' an empty locked cell
    const BoardRows full(10, "NNNNNNNNNN");
    BoardRows fullButOne = full;
    fullButOne[4][9] = '.';         // the last column: no room for the grid of kind 8
    BoardRows standingSlot = full;  // five free cells down column 9, three along the bottom row
    for (int y = 0; y < 5; ++y) standingSlot[y][9] = '.';
    for (int x = 0; x < 3; ++x) standingSlot[9][x] = '.';
    BoardRows lockedTop = full;  // two rows locked and empty, the lock is no block
    lockedTop[0] = lockedTop[1] = "##########";
    BoardRows lTurnedThrice = full;  // room for the L only as ..#, ### (kind 5 turned left once)
    lTurnedThrice[8] = "NNNNNNN.NN";
    lTurnedThrice[9] = "NNNNN...NN";
    struct Case {
        const char* name;
        BoardRows rows;
        std::set<int> expected;
    };
    const Case cases[] = {
        {"empty", BoardRows(10, ".........."), {0, 1, 2, 3, 4, 5, 7, 8, 9, 10}},
        {"half full",
         {"NN.N..N..N", "N..NN.N..N", ".N..NN..N.", "NN.N...NN.", "..NN.N.N.N", "N.N..NN..N", ".NN.N..N.N",
          "N..N..N.N.", "..N.NN..NN", "NNN...NNNN"},
         {0, 3, 5, 8, 9, 10}},
        {"full but one cell", fullButOne, {0}},
        {"a standing slot of five and a lying one of three", standingSlot, {0, 1, 8}},
        {"locked empty rows", lockedTop, {0, 1, 2, 3, 5, 8, 9, 10}},
        {"room for an L turned three times", lTurnedThrice, {0, 8, 9, 10}},
        {"full", full, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board->Release();
        board->InitGameBoard(std::vector<std::vector<KQ::Logic::SaveBlockData>>(
            10, std::vector<KQ::Logic::SaveBlockData>(10)));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                if (c.rows[y][x] == 'N') board->InitBlock({x, y}, OnBlockType::NormalBlock, 1);
                if (c.rows[y][x] == '#') board->AllLockBoard({KQ::Logic::IntVec2{x, y}}, true);
            }
        gen->UpdateCanLandShapeData();
        std::set<int> got, byHand;
        for (const auto* kind : gen->canLandShapeList) got.insert(kind->shapeId);
        for (const auto& kind : gen->totalShapes) {
            const bool room = HasRoomByHand(*board, kind);
            EXPECT_EQ(board->IsOverlapedShape(kind.shapeArr, kind.rotateCnt), room)
                << "kind " << kind.shapeId;
            if (room && kind.shapeId != 6) byHand.insert(kind.shapeId);
        }
        EXPECT_EQ(got, byHand);
        EXPECT_EQ(got, c.expected);
    }
}

// ---- layer seeding ----

TEST_F(ShapeGeneratorTest, LayerBlocksAreSeededOnTheirCycleOneShapeAtATime) {
    SetCatalogue({{{"##", "##"}}});
    SetLayerCycle({5}, {3}, {3});
    Build();
    auto* data = KQ::Logic::InGameData::Instance();
    data->breakLineCount = 4;
    Start();
    for (auto* s : gen->shapeList) EXPECT_EQ(LayerCount(s), 0);

    // at 5 lines the first shape of the next tray asks first and gets one; the cycle moves to 8
    data->breakLineCount = 5;
    TakeBackAll();
    ASSERT_EQ(gen->shapeList.size(), 3u);
    EXPECT_EQ(LayerCount(gen->shapeList[0]), 1);
    EXPECT_EQ(LayerCount(gen->shapeList[1]), 0);
    EXPECT_EQ(LayerCount(gen->shapeList[2]), 0);
    EXPECT_EQ(Setting().specialBlockCycleDic.at(OnBlockType::LayerBlock2).nextClearedLine, 8);

    data->breakLineCount = 8;
    TakeBackAll();
    EXPECT_EQ(LayerCount(gen->shapeList[0]), 1);
    EXPECT_EQ(Setting().specialBlockCycleDic.at(OnBlockType::LayerBlock2).nextClearedLine, 11);

    // a layer block sits at some random place of the shape, not always the first
    std::set<int> places;
    for (int i = 0; i < 30; ++i) {
        data->breakLineCount += 3;
        TakeBackAll();
        const auto& types = gen->shapeList[0]->blockTypeList;
        places.insert(static_cast<int>(std::find(types.begin(), types.end(), OnBlockType::LayerBlock2) -
                                       types.begin()));
    }
    EXPECT_GT(places.size(), 1u);
    EXPECT_FALSE(places.count(4));
}

// ---- orientation ----

TEST_F(ShapeGeneratorTest, DealtOrientationIsDrawnWithinRotateCnt) {
    // an L of 2 x 3 that may be dealt in its first two orientations only
    SetCatalogue({{{"#.", "#.", "##"}, 2}});
    Build();
    Start();
    std::set<std::vector<std::string>> seen;
    for (int i = 0; i < 20; ++i) {
        for (auto* s : gen->shapeList) {
            seen.insert(Rows(s->shapeArrLayout));
            EXPECT_EQ(KQ::Test::GridRows(s->blockArr), Rows(s->shapeArrLayout));
        }
        TakeBackAll();
    }
    const std::set<std::vector<std::string>> allowed{{"#.", "#.", "##"}, {"###", "#.."}};
    EXPECT_EQ(seen, allowed);

    const auto& base = gen->totalShapes[0].shapeArr;
    EXPECT_EQ(Rows(gen->RotationShapeArr(base, 4, 2)), (std::vector<std::string>{"##", ".#", ".#"}));
    EXPECT_EQ(Rows(gen->RotationShapeArr(base, 4, 3)), (std::vector<std::string>{"..#", "###"}));
}

// ---- save and restore ----

TEST_F(ShapeGeneratorTest, TurnedShapeIsSavedAndRestoredAsDealtWithItsLayerBlock) {
    SetCatalogue({{{"#.", "#.", "##"}, 4}});
    SetLayerCycle({0}, {1}, {1});  // every shape may get a layer block while the count rises
    Build();
    auto* data = KQ::Logic::InGameData::Instance();
    data->breakLineCount = 0;
    Start();
    Shape* first = gen->shapeList[0];
    ASSERT_EQ(LayerCount(first), 1);
    const auto dealtRows = Rows(first->shapeArrLayout);
    const auto dealtTypes = first->blockTypeList;
    first->RotateShape(true);
    first->RotateShape(true);
    RunFor(0.5f);
    ASSERT_NE(KQ::Test::GridRows(first->blockArr), dealtRows);

    std::vector<SaveShapeData> saved = gen->GetSaveShapeData();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(KQ::Test::GridRows(saved[0].blockArr), dealtRows);
    EXPECT_EQ(saved[0].onBlockTypes, dealtTypes);
    // a saved boom type comes back as a plain block: shapes never carry boom blocks
    saved[1].onBlockTypes[0] = OnBlockType::BoomBlock;

    gen->Release();
    board->Release();
    Start(saved, {});
    ASSERT_EQ(gen->shapeList.size(), 3u);
    Shape* back = gen->shapeList[0];
    EXPECT_EQ(Rows(back->shapeArrLayout), dealtRows);
    EXPECT_EQ(KQ::Test::GridRows(back->blockArr), dealtRows);
    EXPECT_EQ(back->blockTypeList, dealtTypes);
    EXPECT_EQ(back->views->LocalRotationZ(), 0.f);
    EXPECT_EQ(gen->shapeList[1]->blockTypeList[0], OnBlockType::NormalBlock);
    for (auto* b : gen->shapeList[1]->blockList) EXPECT_NE(b->blockType, OnBlockType::BoomBlock);
}

// ---- item, locks, tray state ----

class RecordingItem : public KQ::Logic::ShapeItemInterface {
  public:
    void StartItemUsing(const std::vector<Shape*>& s) override { offered = s; }
    void OnClickedShape(Shape* s) override { clicked.push_back(s); }
    void OnCancelUsingItem() override { ++cancels; }
    void SetEffectButton(bool) override {}
    void SetEnableButton(bool) override {}
    bool IsCanItemUse() override { return true; }
    std::vector<Shape*> offered, clicked;
    int cancels = 0;
};

TEST_F(ShapeGeneratorTest, ItemUseOffersTheTrayAndAPressPicksAShape) {
    Build();
    board->InitGameBoard(
        std::vector<std::vector<KQ::Logic::SaveBlockData>>(10, std::vector<KQ::Logic::SaveBlockData>(10)));
    gen->InitShapeGenerator({}, {});
    EXPECT_TRUE(gen->IsShowingAnimation());
    RunFor(0.4f);
    EXPECT_FALSE(gen->IsShowingAnimation());
    EXPECT_FALSE(gen->IsUsingItem());

    RecordingItem item;
    gen->UseItem(&item);
    EXPECT_EQ(item.offered, gen->shapeList);
    EXPECT_TRUE(gen->IsUsingItem());
    Shape* second = gen->shapeList[1];
    Down(CentreOf(*second));
    Up(CentreOf(*second));
    EXPECT_EQ(item.clicked, std::vector<Shape*>{second});
    EXPECT_FALSE(second->isDragging);

    // the replacement of the chosen shape cancels its binding and deals another kind into its slot
    const auto slot = second->LocalPosition();
    second->OnDestoryShape(second, true);
    EXPECT_EQ(item.cancels, 1);
    ASSERT_EQ(gen->shapeList.size(), 3u);
    RunFor(0.4f);
    EXPECT_EQ(gen->shapeList[2]->LocalPosition(), slot);
    EXPECT_FALSE(gen->shapeList[2]->isUsingItem);
}

TEST_F(ShapeGeneratorTest, LocksTakeAwayDraggingTurningOrBoth) {
    Build();
    Start();
    struct Case {
        ShapeLockType type;
        int idx;
        std::vector<bool> drag, rotate;
    };
    const Case cases[] = {
        {ShapeLockType::Drag, -1, {false, false, false}, {true, true, true}},
        {ShapeLockType::Rotate, 1, {true, true, true}, {true, false, true}},
        {ShapeLockType::All, 2, {true, true, false}, {true, true, false}},
        {ShapeLockType::All, 7, {true, true, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        gen->SetLockShapes(ShapeLockType::All, true, -1);
        gen->SetLockShapes(c.type, false, c.idx);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(gen->shapeList[k]->isCanDrag, c.drag[k]) << static_cast<int>(c.type) << " slot " << k;
            EXPECT_EQ(gen->shapeList[k]->isCanRotate, c.rotate[k])
                << static_cast<int>(c.type) << " slot " << k;
        }
    }
}

TEST_F(ShapeGeneratorTest, TrayIsCentredAndReleaseReturnsEveryBlock) {
    Build(3);
    Start();
    // template 420 wide: slots 520 apart, centred
    EXPECT_EQ(gen->widthAndMargin, 520.f);
    EXPECT_EQ(gen->SlotPos(0), engine::Vec2(-520, 0));
    EXPECT_EQ(gen->SlotPos(2), engine::Vec2(520, 0));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(gen->shapeList[k]->LocalPosition().XY(), gen->SlotPos(k));
    EXPECT_FALSE(pool->blockList.empty());
    gen->Release();
    EXPECT_TRUE(gen->shapeList.empty());
    EXPECT_TRUE(pool->blockList.empty());
}

TEST_F(ShapeGeneratorTest, TutorialTrayKeepsItsShapesWhenTheGameStarts) {
    SetCatalogue({{{"#.", "##"}, 4}, {{"##"}, 2}});
    Build();
    gen->InitForTutorial({1, 0, 1});
    gen->SetLockShapes(ShapeLockType::All, false, -1);
    board->InitGameBoard(
        std::vector<std::vector<KQ::Logic::SaveBlockData>>(10, std::vector<KQ::Logic::SaveBlockData>(10)));
    gen->InitShapeGenerator({}, {});
    EXPECT_EQ(TrayIds(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Rows(gen->shapeList[1]->shapeArrLayout), (std::vector<std::string>{"#.", "##"}));
    for (auto* s : gen->shapeList) {
        EXPECT_TRUE(s->isTuto);
        EXPECT_FALSE(s->isCanDrag);
    }
}

}  // namespace

namespace {

TEST_F(ShapeGeneratorTest, TrayGreysOutAndBackIn) {
    Build();
    Start();
    engine::LogCapture log;
    gen->ActivateAllBlock(false, 0.2f);
    EXPECT_TRUE(log.Contains("shapeList.Count: 3"));
    RunFor(0.3f);
    for (auto* s : gen->shapeList)
        for (auto* b : s->blockList) EXPECT_FLOAT_EQ(b->blockBG->Alpha(), 0.5f);

    auto co = gen->StartCo(gen->ActivateAllBlockEach(true, 0.1f));
    RunFor(0.15f);
    EXPECT_TRUE(co.IsRunning());  // it waits 0.2 s after starting the fades
    for (auto* s : gen->shapeList)
        for (auto* b : s->blockList) EXPECT_FLOAT_EQ(b->blockBG->Alpha(), 1.f);
    RunFor(0.1f);
    EXPECT_FALSE(co.IsRunning());
}

}  // namespace
