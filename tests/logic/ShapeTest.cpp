/*
 * Drives puzzle pieces with simulated presses, moves and releases and checks how they are scaled,
 * dragged, turned, landed or sent back. The fixture builds a board and a generator, empties the
 * dealt tray and puts a chosen kind into slot 0. Touches then act on that shape, while counters
 * fed by its events show whether a preview or a landing check was asked for. Tests run frames or
 * time between touches wherever a drag has to start or an animation has to end.
 */
#include "logic/Shape.h"
#include "logic/ShapeFixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using KQ::Logic::Shape;
using KQ::Test::GridRows;

class ShapeTest : public KQ::Test::ShapeScreenTest {
  protected:
    // kinds: 0 "#", 1 an L of 2 x 2, 2 "####", 3 "#####", 4 a column of 4, 5 "###"
    void SetUp() override {
        ShapeScreenTest::SetUp();
        SetCatalogue(
            {{{"#"}}, {{"#.", "##"}, 4}, {{"####"}}, {{"#####"}}, {{"#", "#", "#", "#"}}, {{"###"}}});
        Build(1);
        board->InitGameBoard(std::vector<std::vector<KQ::Logic::SaveBlockData>>(
            10, std::vector<KQ::Logic::SaveBlockData>(10)));
        gen->InitShapeGenerator({}, {});
        // the tests deal their own shape
        for (auto* s : std::vector<Shape*>(gen->shapeList)) {
            // The loop walks a copy of the list, so it stays valid even if a release changes
            // shapeList.
            s->ReleaseShape(pool);
            gen->shapePool->Push(s);
        }
        gen->shapeList.clear();
    }
    // Waits 0.4 s for the new shape to settle before hooking up the counters, so they count what
    // the test does and not the deal itself.
    Shape* Deal(int id) {
        Shape* s = gen->AddBlock(gen->SlotPos(0), false, id, 0, false);
        RunFor(0.4f);
        s->OnUpdateShape += [this](Shape*) { ++previews; };
        s->OnCheckingBoard += [this](Shape*) { ++checks; };
        return s;
    }
    static Vec2 World(const Shape* s) { return s->Position().XY(); }
    int previews = 0;
    int checks = 0;
};

TEST_F(ShapeTest, BlocksAreCentredAndTheTrayScaleDependsOnTheSize) {
    struct Case {
        int id;
        float trayScale;
    };
    // The longest side picks the tray scale: 3 blocks stay at 1, 4 shrink to 0.8 whether they lie
    // or stand, and 5 shrink to 0.65.
    for (const Case& c : {Case{5, 1.f}, Case{2, 0.8f}, Case{4, 0.8f}, Case{3, 0.65f}}) {
        Shape* s = Deal(c.id);
        EXPECT_EQ(s->LocalScale(), Vec3(c.trayScale, c.trayScale, 1)) << c.id;
        EXPECT_EQ(s->views->LocalScale(), Vec3(0.7f, 0.7f, 1)) << c.id;
        // the touch area keeps its size on screen
        EXPECT_FLOAT_EQ(s->touchArea->LocalScale().x * c.trayScale, 1.f) << c.id;
        gen->shapeList.clear();
        s->ReleaseShape(pool);
        gen->shapePool->Push(s);
    }
    // "###" with 96-unit blocks and a 6-unit gap: pitch 102, centred on the shape
    Shape* s = Deal(5);
    ASSERT_EQ(s->blockList.size(), 3u);
    EXPECT_EQ(s->blockSize, 96.f);
    EXPECT_EQ(s->blockList[0]->LocalPosition(), Vec3(-102, 0, 0));
    EXPECT_EQ(s->blockList[2]->LocalPosition(), Vec3(102, 0, 0));
    // 100 + 102 * 0.55 = 156.1 units between the finger and the shape.
    EXPECT_FLOAT_EQ(s->fingerShowHeight, 100.f + 102.f * 0.55f);
}

TEST_F(ShapeTest, DragLiftsTheShapeAboveTheFingerAtFullScale) {
    Shape* s = Deal(2);  // "####": tray scale 0.8
    const Vec2 start = World(s);
    Down(start);
    Move(start + Vec2(15, 15));  // 450 squared units: still a press
    EXPECT_FALSE(s->isDragging);
    EXPECT_EQ(World(s), start);

    const Vec2 finger = start + Vec2(40, 200);
    // The offset (40, 200) is 41600 squared units, far beyond the 450 that still counted as a
    // press, so this move starts the drag.
    Move(finger);
    Frames(1);
    ASSERT_TRUE(s->isDragging);
    EXPECT_EQ(s->LocalScale(), Vec3(1, 1, 1));
    EXPECT_NEAR(World(s).x, finger.x, 1e-3);
    EXPECT_NEAR(World(s).y, finger.y + s->fingerShowHeight, 1e-3);
    RunFor(0.2f);
    EXPECT_EQ(s->views->LocalScale(), Vec3(0.9f, 0.9f, 1));
    EXPECT_GT(previews, 5);  // the board previews every frame of the drag

    const Vec2 later = finger + Vec2(-100, 50);
    Move(later);
    EXPECT_NEAR(World(s).y, later.y + s->fingerShowHeight, 1e-3);
}

TEST_F(ShapeTest, ReleaseOffTheBoardSlidesBackToTheSlotWithTheTrayScales) {
    Shape* s = Deal(2);
    const Vec2 slotWorld = World(s);
    Down(slotWorld);
    Move({1000, 1800});  // top right corner, beside the board
    Up({1000, 1800});
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(s->isAttached);
    EXPECT_FALSE(s->isDragging);
    // Both scales are back right at the release; the position alone takes time, still moving after
    // 0.1 s and home after 0.25 s.
    EXPECT_EQ(s->LocalScale(), Vec3(0.8f, 0.8f, 1));
    EXPECT_EQ(s->views->LocalScale(), Vec3(0.7f, 0.7f, 1));
    RunFor(0.1f);
    EXPECT_NE(World(s), slotWorld);  // still on its way
    RunFor(0.15f);
    EXPECT_EQ(s->LocalPosition().XY(), gen->SlotPos(0));
    EXPECT_EQ(gen->shapeList, std::vector<Shape*>{s});
}

TEST_F(ShapeTest, ReleaseOverAFreeCellLandsTheShapeAndTheTrayDealsOn) {
    Shape* s = Deal(0);
    const Vec2 cell = board->GetBoardTrsPosByPos({4, 6}).XY();
    Down(World(s));
    Move(World(s) + Vec2(0, 100));
    Frames(1);
    // The shape floats fingerShowHeight above the finger, so the finger stops that far below the
    // cell. The frame after it lets the board preview this spot before the release.
    Move(cell - Vec2(0, s->fingerShowHeight));
    Frames(1);
    Up(cell - Vec2(0, s->fingerShowHeight));
    EXPECT_EQ(checks, 1);
    ASSERT_NE(board->GetBlockByOnBoard({4, 6}), nullptr);
    EXPECT_EQ(board->saveBlockData[4][6].onBlockType, KQ::Logic::OnBlockType::NormalBlock);
    // the landed shape went back to the pool and a new tray was dealt into the slot
    ASSERT_EQ(gen->shapeList.size(), 1u);
    EXPECT_FALSE(gen->shapeList[0]->isAttached);
    EXPECT_FALSE(gen->shapeList[0]->blockList.empty());
}

TEST_F(ShapeTest, TapTurnsAQuarterClockwiseWithoutPreview) {
    Shape* s = Deal(1);  // #. / ##
    ASSERT_EQ(GridRows(s->blockArr), (std::vector<std::string>{"#.", "##"}));
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    user.isRotateOnce = KQ::MakeSave(false);
    Tap(World(s));
    // Clockwise, each new row is an old column read from the bottom up: the left column of #. / ##
    // gives ##, the right one gives #.
    EXPECT_EQ(GridRows(s->blockArr), (std::vector<std::string>{"##", "#."}));
    EXPECT_EQ(EffectCount("ShapeRotate"), 1);
    EXPECT_TRUE(user.isRotateOnce->val);
    RunFor(0.35f);
    // The grid turned at once, but the picture needs the 0.35 s. The first index of blockArr is
    // the column, so [1][0] is the right cell of the top row, half a pitch from the centre: 102 *
    // 0.7 / 2 = 35.7.
    EXPECT_FLOAT_EQ(s->views->LocalRotationZ(), -90.f);
    // the blocks themselves turned with the block node: the top-left block is now top-right
    EXPECT_NEAR(s->views->TransformPoint(s->blockArr[1][0]->LocalPosition().XY()).x,
                s->Position().x + 102 * 0.7f / 2, 1e-2);

    // a small wobble is still a tap
    Down(World(s));
    // 10 * 10 + 10 * 10 = 200 squared units, too little to start a drag.
    Move(World(s) + Vec2(10, -10));
    Up(World(s) + Vec2(10, -10));
    EXPECT_EQ(GridRows(s->blockArr), (std::vector<std::string>{"##", ".#"}));
    EXPECT_EQ(previews, 0);
    EXPECT_EQ(checks, 0);
    // the dealt layout is untouched by turns
    EXPECT_EQ(KQ::Test::Rows(s->shapeArrLayout), (std::vector<std::string>{"#.", "##"}));
}

TEST_F(ShapeTest, LocksStopTurningAndDragging) {
    struct Case {
        bool canDrag, canRotate;
        bool dragged;
        int turns;
    };
    for (const Case& c :
         {Case{true, false, true, 0}, Case{false, true, false, 1}, Case{false, false, false, 0}}) {
        Shape* s = Deal(1);
        s->isCanDrag = c.canDrag;
        s->isCanRotate = c.canRotate;
        const int soundsBefore = EffectCount("ShapeRotate");
        const Vec2 at = World(s);
        Down(at);
        Move(at + Vec2(480, 0));  // beside the board
        Frames(2);
        EXPECT_EQ(s->isDragging, c.dragged);
        // With dragging locked but turning allowed, a release 480 units away still turns the
        // shape, because no drag ever took the press over.
        Up(at + Vec2(480, 0));
        RunFor(0.3f);
        EXPECT_EQ(GridRows(s->blockArr) != (std::vector<std::string>{"#.", "##"}), c.turns == 1);
        EXPECT_EQ(EffectCount("ShapeRotate") - soundsBefore, c.turns);
        EXPECT_EQ(s->LocalPosition().XY(), gen->SlotPos(0));
        gen->shapeList.clear();
        s->ReleaseShape(pool);
        gen->shapePool->Push(s);
    }
}

TEST_F(ShapeTest, CancelSendsADraggedShapeBackAndEndsThePress) {
    Shape* s = Deal(5);
    Down(World(s));
    Move(World(s) + Vec2(200, 400));
    Frames(1);
    ASSERT_TRUE(s->isDragging);
    gen->AllCancelShpaes();
    EXPECT_FALSE(s->isDragging);
    EXPECT_FALSE(s->isFingerDown);
    // The cancel ended the press, so this move must not pick the shape up again, and the release
    // below must neither check the board nor turn the shape as a tap would.
    Move(World(s) + Vec2(300, 500));
    RunFor(0.3f);
    EXPECT_EQ(s->LocalPosition().XY(), gen->SlotPos(0));
    Up(World(s));
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(EffectCount("ShapeRotate"), 0);
}

TEST_F(ShapeTest, TutorialTurnsAreCountedAndDoNotTouchTheSavedFlag) {
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    user.isRotateOnce = KQ::MakeSave(false);
    gen->InitForTutorial({1});
    Shape* s = gen->shapeList.at(0);
    gen->SetLockShapes(KQ::Tutorial::ShapeLockType::Rotate, true, 0);
    RunFor(0.4f);
    Tap(World(s));
    Tap(World(s));
    // Both taps go to the tutorial's own counter, while isRotateOnce, which an ordinary tap sets,
    // stays false.
    EXPECT_EQ(KQ::Logic::InGameData::Instance()->currTutoRotateCnt, 2);
    EXPECT_FALSE(user.isRotateOnce->val);
}

}  // namespace

TEST_F(ShapeTest, AReleaseBeforeAnyPreviewDoesNotLandAtACancelledDragsTarget) {
    Shape* held = Deal(0);
    held->SetPosition(board->GetBoardTrsPosByPos({4, 6}));
    board->UpdateShape(held);  // a valid target: cell (4, 6)
    ASSERT_EQ(board->_closeBoardBlockMinPos, (KQ::Logic::IntVec2{4, 6}));
    gen->AllCancelShpaes();  // the app came back: the drag is cancelled

    // the next piece is released in the very frame its drag began, before it was previewed
    Shape* flicked = Deal(0);
    // UpdateShape left its target in the board, and the cancel has to drop it. If (4, 6) survived,
    // this check would land the second shape there without a preview.
    board->CheckingBoard(flicked);
    EXPECT_FALSE(flicked->isAttached);
    EXPECT_EQ(board->GetBlockByOnBoard({4, 6}), nullptr);
}
