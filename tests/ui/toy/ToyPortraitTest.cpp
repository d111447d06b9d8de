// The portrait of a toy driven by plain counts: which pieces show for a count, the reveal of new
// pieces, the locked look, the pool a portrait goes back to, and the artwork behind it (drawn once
// per toy, cut into pieces that tile the picture).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "sdb/SdbLoader.h"
#include "sdb/ToyCollectionSetting.h"
#include "services/effects/EffectManager.h"
#include "ui/UiTestFixture.h"
#include "ui/toy/ToyArtwork.h"
#include "ui/toy/ToyPool.h"
#include "ui/toy/ToyPortrait.h"

namespace KQ::Test {
namespace {

using KQ::UI::InitType;
using KQ::UI::PortraitType;
using KQ::UI::ToyPool;
using KQ::UI::ToyPortrait;

// toy 0: 4 pieces of 5 blocks; toy 1: 2 pieces of 2 blocks; toy 2: one piece of 3 blocks
KQ::Sdb::ToyCollectionSetting SmallTable() {
    KQ::Sdb::ToyCollectionSetting s;
    // Pieces times blocks gives the maximums that the tests pass to Init: 20 for toy 0 and 4 for
    // toy 1.
    s.toyCollectionDataArray = {{"toy_robot", 4, 5}, {"toy_duck", 2, 2}, {"toy_car", 1, 3}};
    return s;
}

// Gives each test a fresh pool of the small table and one empty slot, both hung under the root.
// The static helpers read a portrait's state from its pieces and from the effects fired, so the
// tests can drive Init and UpdatePortrait with bare counts and need no saved game.
class ToyPortraitTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        pool = static_cast<ToyPool*>(Root().Adopt(ToyPool::Create(SmallTable())));
        pool->PreInit();
        slot = Root().AddChild<engine::Node>("Slot");
        // The size matters to the anchor test, which takes the slot's bottom edge to be 150 below
        // its middle.
        slot->SetSizeDelta({300, 300});
    }
    // Reads each piece's own flag in piece order, whatever the state of the portrait above it.
    static std::vector<bool> Shown(const ToyPortrait& p) {
        std::vector<bool> v;
        for (auto* piece : p.Pieces()) v.push_back(piece->ActiveSelf());
        return v;
    }
    // Counts over the whole list of fired effects, so within a test the number adds up over
    // successive updates.
    static int PieceEffects() {
        int n = 0;
        for (const auto& e : KQ::EffectManager::Instance()->firedEffects)
            n += e.type == KQ::EffectType::Piece_Effect;
        return n;
    }
    /// Pieces whose reveal has just started (still at scale 0).
    static std::vector<int> Revealing(const ToyPortrait& p) {
        std::vector<int> v;
        // A hidden piece is left out whatever its scale, and a reveal that has begun to grow no
        // longer matches, so this is read right after an update, before a frame runs.
        for (size_t i = 0; i < p.Pieces().size(); ++i)
            if (p.Pieces()[i]->ActiveSelf() && p.Pieces()[i]->LocalScale().x == 0) v.push_back(int(i));
        return v;
    }

    ToyPool* pool = nullptr;
    engine::Node* slot = nullptr;
};

// The result is cur / max times the toy's piece count, kept between 0 and that piece count: 13/20
// of 4 is 2.6 and gives 3, 25/20 of 4 is 5 and gives 4, a negative count gives 0, and so does a
// maximum of 0. Despite the name it is a number of pieces, not an index; ActivatedIdx is the one
// that counts from 0.
TEST_F(ToyPortraitTest, PiecesToShowRoundToTheNearestHalvesToEven) {
    struct Case {
        int toy, cur, max, expected;
    };
    for (const Case c : {Case{1, 0, 4, 0},
                         {1, 1, 4, 0},
                         {1, 2, 4, 1},
                         {1, 3, 4, 2},
                         {1, 4, 4, 2},
                         {0, 5, 8, 2},  // 2.5 → 2
                         {0, 7, 8, 4},  // 3.5 → 4
                         {0, 3, 8, 2},  // 1.5 → 2
                         {0, 13, 20, 3},
                         {0, 12, 20, 2},
                         {0, 25, 20, 4},
                         {0, -3, 20, 0},
                         {0, 3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "toy " << c.toy << " " << c.cur << "/" << c.max);
        EXPECT_EQ(pool->GetOrNull(c.toy)->GetActiveIdx(c.cur, c.max), c.expected);
    }
}

// Valid indices run from 0 to the table's size less one: with three toys, 3 is already out of
// range and gives null, as does a negative index. Asking twice gives the same portrait, so one
// pool can show a toy in one place at a time.
TEST_F(ToyPortraitTest, ThePoolGivesAPortraitOnlyForAToyOfTheTable) {
    EXPECT_EQ(pool->GetOrNull(-999), nullptr);
    EXPECT_EQ(pool->GetOrNull(3), nullptr);
    ASSERT_NE(pool->GetOrNull(2), nullptr);
    EXPECT_EQ(pool->GetOrNull(2), pool->toyPortraits[2]);
    EXPECT_EQ(pool->GetOrNull(0)->Pieces().size(), 4u);
    EXPECT_EQ(pool->GetOrNull(0)->Pool(), pool);
}

TEST_F(ToyPortraitTest, InitShowsTheCountWithoutAnimation) {
    struct Case {
        int cur;
        std::vector<bool> pieces;
        bool full;
        int activated;
    };
    ToyPortrait* p = pool->GetOrNull(0);
    // The cases share one portrait and depend on their order. A count of 10 shows 10/20 of 4 = 2
    // pieces and sets the index to 1; at 20 the whole picture replaces the pieces and the index
    // stays 1; the last case goes back to 0 and still finds that 1, where the first found -1.
    for (const Case& c :
         {Case{0, {false, false, false, false}, false, -1}, Case{10, {true, true, false, false}, false, 1},
          Case{20, {false, false, false, false}, true, 1}, Case{0, {false, false, false, false}, false, 1}}) {
        SCOPED_TRACE(c.cur);
        p->Init(slot, PortraitType::CenterAnchor, c.cur, 20, 0, InitType::ListPopup);
        EXPECT_EQ(Shown(*p), c.pieces);
        EXPECT_EQ(p->FullImage()->ActiveSelf(), c.full);
        EXPECT_EQ(p->ActivatedIdx(), c.activated);  // a toy at 0 keeps what it had
        EXPECT_EQ(p->Parent(), slot);
        EXPECT_TRUE(p->ActiveSelf());
        EXPECT_EQ(PieceEffects(), 0);
        EXPECT_TRUE(Revealing(*p).empty());
    }
}

TEST_F(ToyPortraitTest, InitSitsInTheSlotByTheAnchorOfItsType) {
    ToyPortrait* p = pool->GetOrNull(1);
    // Leaves a scale and a rotation behind, as an earlier use might, to show that Init clears
    // both.
    p->SetLocalScale({3, 3, 1});
    p->SetLocalRotationZ(40);
    p->Init(slot, PortraitType::BottomAnchor, 1, 4, 1, InitType::TitleCollection);
    EXPECT_EQ(p->AnchorMin(), (engine::Vec2{0.5f, 0}));
    EXPECT_EQ(p->Pivot(), (engine::Vec2{0.5f, 0}));
    EXPECT_EQ(p->LocalScale().x, 1);
    EXPECT_EQ(p->LocalRotationZ(), 0);
    // its bottom edge on the slot's bottom edge
    EXPECT_NEAR(p->TransformPoint({0, p->LocalRect().y}).y, slot->TransformPoint({0, -150}).y, 1e-3);
    // A second Init without a Release in between has to replace the bottom anchor with the centred
    // one.
    p->Init(slot, PortraitType::CenterAnchor, 1, 4, 1, InitType::DetailPopup);
    EXPECT_NEAR((p->Position() - slot->Position()).XY().Length(), 0, 1e-3);
}

TEST_F(ToyPortraitTest, TheSixteenthToyIsNudgedLeftInItsSlot) {
    KQ::Sdb::ToyCollectionSetting table;
    // The nudge goes by index, not by name: all sixteen rows are alike, yet index 14 stays at 0
    // while 15 moves. The fixture's table is too short for this, hence a pool of its own.
    table.toyCollectionDataArray.assign(16, {"toy_blocks", 2, 2});
    auto* big = static_cast<ToyPool*>(Root().Adopt(ToyPool::Create(table, "BigPool")));
    big->PreInit();
    struct Case {
        int toy;
        InitType type;
        float x;
    };
    for (const Case c : {Case{15, InitType::TitleCollection, -10},
                         {15, InitType::ListPopup, -10},
                         {15, InitType::DetailPopup, -20},
                         {14, InitType::DetailPopup, 0}}) {
        SCOPED_TRACE(c.toy);
        ToyPortrait* p = big->GetOrNull(c.toy);
        // Toy 15 is set up three times in a row, and the offset must not add up: the second Init
        // gives -10 again, not -20.
        p->Init(slot, PortraitType::CenterAnchor, 0, 4, c.toy, c.type);
        EXPECT_FLOAT_EQ(p->LocalPosition().x, c.x);
    }
}

// Going from 2 pieces to 4 in one update turns on pieces 2 and 3, but only piece 3 starts from
// scale 0 and fires an effect. Unlike Init at the full count, the update keeps the pieces on
// together with the whole picture.
TEST_F(ToyPortraitTest, FillingTheLastBlocksShowsTheWholePictureAndRevealsOnlyTheLastPiece) {
    ToyPortrait* p = pool->GetOrNull(0);
    p->Init(slot, PortraitType::CenterAnchor, 10, 20, 0, InitType::ListPopup);
    p->UpdatePortrait(20, false);
    EXPECT_EQ(Shown(*p), std::vector<bool>(4, true));
    EXPECT_TRUE(p->FullImage()->ActiveSelf());
    EXPECT_EQ(Revealing(*p), std::vector<int>{3});
    EXPECT_EQ(PieceEffects(), 1);
}

TEST_F(ToyPortraitTest, UpdatesRevealOnlyTheNewPiecesAndForceScaleLeavesOutTheWholePicture) {
    ToyPortrait* p = pool->GetOrNull(0);
    p->Init(slot, PortraitType::CenterAnchor, 5, 20, 0, InitType::ListPopup);  // one piece
    KQ::ToyData cell(0, KQ::CellType::Toy);
    cell.curBlockCount = 15;
    // From one piece to 15/20 of 4 = 3, so pieces 1 and 2 are new; piece 0 was already there and
    // keeps its scale.
    p->UpdatePortrait(cell, false);
    EXPECT_EQ(Shown(*p), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(Revealing(*p), (std::vector<int>{1, 2}));
    EXPECT_EQ(p->ActivatedIdx(), 2);
    // The scale grows from 0 past 1 and then settles: above 1.05 after 0.25 s, exactly 1 after
    // 0.75 s in all. The second wait also ends these reveals, so that only piece 3 is at scale 0
    // after the next update.
    RunFor(0.25f);
    EXPECT_GT(p->Pieces()[1]->LocalScale().x, 1.05f);  // the overshoot
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(p->Pieces()[1]->LocalScale().x, 1);

    cell.curBlockCount = 20;
    p->UpdatePortrait(cell, true);
    EXPECT_EQ(Shown(*p), std::vector<bool>(4, true));
    EXPECT_FALSE(p->FullImage()->ActiveSelf());
    EXPECT_EQ(Revealing(*p), std::vector<int>{3});
    // Two effects from the update to 15 and one from the update to 20.
    EXPECT_EQ(PieceEffects(), 3);
}

// With 2 of 4 blocks one of the two pieces shows, and updating to the same count reveals it again
// although nothing is new.
TEST_F(ToyPortraitTest, ASinglePieceToShowIsRevealedAtEveryUpdate) {
    ToyPortrait* p = pool->GetOrNull(1);  // 2 pieces of 4 blocks
    p->Init(slot, PortraitType::CenterAnchor, 2, 4, 1, InitType::ListPopup);
    for (int round = 0; round < 2; ++round) {
        p->UpdatePortrait(2, false);
        EXPECT_EQ(Revealing(*p), std::vector<int>{0});
    }
    // No frame runs between the rounds, so the scale alone would still be 0 from the first; two
    // effects show that the second update revealed the piece too.
    EXPECT_EQ(PieceEffects(), 2);
}

TEST_F(ToyPortraitTest, TheLockedLookHidesEveryPieceAndFadesTheWholePicture) {
    ToyPortrait* p = pool->GetOrNull(0);
    p->Init(slot, PortraitType::CenterAnchor, 15, 20, 0, InitType::ListPopup);
    // Starts the reveal of the last piece, so that the lock arrives while it is still running.
    p->UpdatePortrait(20, true);
    p->SetLock();
    EXPECT_EQ(Shown(*p), std::vector<bool>(4, false));
    EXPECT_TRUE(p->FullImage()->ActiveSelf());
    EXPECT_FLOAT_EQ(p->FullImage()->Alpha(), 0.2f);
    EXPECT_TRUE(p->LockImage()->ActiveSelf());
    // the next use of the portrait starts from the normal look
    p->Init(slot, PortraitType::CenterAnchor, 20, 20, 0, InitType::ListPopup);
    EXPECT_FLOAT_EQ(p->FullImage()->Alpha(), 1);
    EXPECT_FALSE(p->LockImage()->ActiveSelf());
    EXPECT_TRUE(Revealing(*p).empty());  // the reveals cut short ended at full size
}

// Release moves the one portrait home and leaves the other in the slot; ReturnAll then fetches the
// rest, with one portrait already back. The index 2 comes from 15/20 of 4 = 3 pieces and outlives
// the release, so a later Init at 0 would still find it.
TEST_F(ToyPortraitTest, AReleasedPortraitWaitsHiddenInItsPoolAndKeepsItsRevealedIndex) {
    ToyPortrait* a = pool->GetOrNull(0);
    ToyPortrait* b = pool->GetOrNull(1);
    a->Init(slot, PortraitType::CenterAnchor, 15, 20, 0, InitType::ListPopup);
    b->Init(slot, PortraitType::CenterAnchor, 1, 4, 1, InitType::ListPopup);
    a->Release();
    EXPECT_EQ(a->Parent(), pool);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->ActivatedIdx(), 2);
    EXPECT_EQ(b->Parent(), slot);
    pool->ReturnAll();
    EXPECT_EQ(b->Parent(), pool);
    EXPECT_EQ(slot->ChildCount(), 0u);
}

TEST_F(ToyPortraitTest, EveryToyIsDrawnOnceAndItsPortraitsInEveryPoolShareThePicture) {
    auto* other = static_cast<ToyPool*>(Root().Adopt(ToyPool::Create(SmallTable(), "OtherPool")));
    other->PreInit();
    // Read after the second pool is ready and compared with a later reading, because the count
    // covers drawings made earlier in the same process as well.
    const int drawn = KQ::UI::ToyArtwork::DrawCount();
    auto* third = static_cast<ToyPool*>(Root().Adopt(ToyPool::Create(SmallTable(), "ThirdPool")));
    third->PreInit();
    EXPECT_EQ(KQ::UI::ToyArtwork::DrawCount(), drawn);
    for (int t = 0; t < 3; ++t) {
        // Compares the sprite pointers, not the pixels: equal-looking copies would fail.
        EXPECT_EQ(third->GetOrNull(t)->FullImage()->GetSprite(),
                  other->GetOrNull(t)->FullImage()->GetSprite());
        EXPECT_EQ(third->GetOrNull(t)->Pieces()[0]->GetSprite(),
                  pool->GetOrNull(t)->Pieces()[0]->GetSprite());
    }
}

// Every toy of the shipped table has a drawing of its own; its pieces tile the picture, bottom
// row first, and each piece shows part of the toy.
TEST(ToyArtworkTest, EveryShippedToyIsDrawnAndCutIntoPiecesThatTileThePicture) {
    engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
    std::string error;
    const auto table = KQ::Sdb::SdbLoader::Load<KQ::Sdb::ToyCollectionSetting>(error);
    ASSERT_TRUE(table) << error;
    // Collects the picture pointers; two toys sharing one picture would leave the set smaller than
    // the table at the end.
    std::set<engine::SpritePtr> pictures;
    for (const auto& toy : table->toyCollectionDataArray) {
        SCOPED_TRACE(toy.toyName);
        EXPECT_TRUE(KQ::UI::ToyArtwork::HasDrawing(toy.toyName));
        const auto art = KQ::UI::ToyArtwork::Get(toy.toyName, toy.totalPieceCount);
        // Stops here on a mismatch, as the code below takes the first piece and would have none if
        // the list were empty.
        ASSERT_EQ(static_cast<int>(art->pieces.size()), toy.totalPieceCount);
        pictures.insert(art->full);
        float area = 0;
        for (size_t i = 0; i < art->pieces.size(); ++i) {
            const auto& piece = art->pieces[i];
            // The anchors are fractions of the picture, so the areas must add up to 1: four pieces
            // in a 2 by 2 grid give 4 x 0.25.
            area += (piece.anchorMax.x - piece.anchorMin.x) * (piece.anchorMax.y - piece.anchorMin.y);
            if (i > 0) {
                // The lower edge may stay level within a row or rise to the next, but not fall;
                // the small slack absorbs float rounding.
                EXPECT_GE(piece.anchorMin.y, art->pieces[i - 1].anchorMin.y - 1e-6f);
            }
            int opaque = 0;
            const auto& px = piece.sprite->rgba;
            // Four bytes a pixel with alpha last, hence the start at 3. A 100 x 100 piece needs
            // more than 8000 pixels with alpha above 200.
            for (size_t k = 3; k < px.size(); k += 4) opaque += px[k] > 200;
            EXPECT_GT(opaque, static_cast<int>(px.size() / 4) * 8 / 10)
                << "piece " << i;  // never an empty piece
        }
        // the toy stands out of its pale card in strong colours
        int coloured = 0;
        const auto& px = art->full->rgba;
        for (size_t k = 0; k < px.size(); k += 4) {
            const int hi = std::max({px[k], px[k + 1], px[k + 2]}),
                      lo = std::min({px[k], px[k + 1], px[k + 2]});
            // A solid pixel counts if its channels differ by more than 90 or if it is very dark:
            // (200, 80, 60) counts by its spread of 140 and (40, 40, 40) by its darkness, while
            // the pale (230, 225, 220) does not. More than an eighth of the picture must count.
            coloured += px[k + 3] > 200 && (hi - lo > 90 || hi < 80);
        }
        EXPECT_GT(coloured, static_cast<int>(px.size() / 4) / 8);
        EXPECT_NEAR(area, 1, 1e-4);
        EXPECT_EQ(art->pieces.front().anchorMin, (engine::Vec2{0, 0}));
    }
    EXPECT_EQ(pictures.size(), table->toyCollectionDataArray.size());
}

// In these cases the rows are the largest divisor of the count not above its square root, and the
// columns are the rest, so a grid is never taller than wide: 12 gives 4 by 3 rather than 6 by 2,
// and the prime 7 one row of 7. A count of 0 still gives one cell.
TEST(ToyArtworkTest, PiecesAreCutIntoTheSquarestGrid) {
    struct Case {
        int count, cols, rows;
    };
    for (const Case c : {Case{1, 1, 1},
                         {4, 2, 2},
                         {6, 3, 2},
                         {8, 4, 2},
                         {9, 3, 3},
                         {10, 5, 2},
                         {12, 4, 3},
                         {7, 7, 1},
                         {0, 1, 1}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(KQ::UI::ToyArtwork::PieceGrid(c.count), std::make_pair(c.cols, c.rows));
    }
}

// The pictures are drawn on a worker thread ahead of the screens; a screen asking for a picture
// the worker is drawing waits for it: each picture is drawn once, whoever asks first.
TEST_F(ToyPortraitTest, ThePreparerDrawsAheadAndAPictureAskedMeanwhileIsNotDrawnTwice) {
    std::vector<std::pair<std::string, int>> toys;
    // Names used nowhere else here, so no picture is ready beforehand and the draw count must rise
    // by exactly six.
    for (int i = 0; i < 6; ++i) toys.emplace_back("toy_prepared_" + std::to_string(i), 5 + i);
    const int before = KQ::UI::ToyArtwork::DrawCount();
    // With a delay of two frames it must still be waiting after the first frame and be running
    // after the third.
    auto* prep = Root().AddChild<KQ::UI::ToyArtPreparer>(toys, 2 * kDt);
    Frames(1);
    EXPECT_FALSE(prep->Started()) << "it waits before it starts";
    Frames(2);
    ASSERT_TRUE(prep->Started());
    // the game thread asks for the same pictures from the other end while the worker draws
    std::set<const KQ::UI::ToyArt*> seen;
    // The unsigned index is tested before it is lowered, so the loop covers 5 down to 0 and ends
    // without wrapping round into the list.
    for (size_t i = toys.size(); i-- > 0;)
        seen.insert(KQ::UI::ToyArtwork::Get(toys[i].first, toys[i].second).get());
    // Waits up to 400 x 5 ms, about two seconds. No frames run meanwhile, so the worker has to
    // finish the list without help from the game thread.
    for (int i = 0; i < 400 && !prep->Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(prep->Done());
    EXPECT_EQ(seen.size(), toys.size());
    EXPECT_EQ(KQ::UI::ToyArtwork::DrawCount() - before, static_cast<int>(toys.size()));
    for (const auto& [name, pieces] : toys)
        EXPECT_TRUE(seen.count(KQ::UI::ToyArtwork::Get(name, pieces).get())) << name;
    // going away in the middle of a list stops it and waits for the picture in hand
    toys.clear();
    // New names again, so the worker has drawing to do when its node is destroyed. Nothing is
    // expected afterwards: the test passes if the teardown returns.
    for (int i = 0; i < 6; ++i) toys.emplace_back("toy_stopped_" + std::to_string(i), 3);
    auto* cut = Root().AddChild<KQ::UI::ToyArtPreparer>(toys, 0.f);
    Frames(1);
    cut->Destroy();
    Frames(1);
}

}  // namespace
}  // namespace KQ::Test

namespace KQ::Test {
namespace {

// A drawing that fails on the worker thread does not end the process: it is logged, the worker
// goes on with the rest of its list, and the picture is drawn on the game thread instead.
TEST_F(ToyPortraitTest, APictureThatFailsOnTheWorkerIsDrawnOnTheGameThread) {
    const std::thread::id gameThread = std::this_thread::get_id();
    const std::vector<std::pair<std::string, int>> toys = {
        {"toy_worker_a", 4}, {"toy_worker_broken", 4}, {"toy_worker_b", 4}};
    // The calls and the failure flag are touched by both the worker and the game thread.
    std::mutex mutex;
    std::vector<std::pair<std::string, bool>> calls;  // name, on the game thread
    bool failedOnce = false;
    // Stands in for the preparer's own drawing: it notes the call, fails once for the broken toy
    // and otherwise draws. The inner block ends the lock before the slow drawing starts. It
    // captures locals by reference, so its calls must be over before the test returns, which is
    // what waiting for Done is for.
    auto draw = [&](const std::string& name, int pieces) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Noted before the throw, so the failed attempt appears in the list too.
            calls.emplace_back(name, std::this_thread::get_id() == gameThread);
            if (name == "toy_worker_broken" && !failedOnce) {
                failedOnce = true;
                throw std::runtime_error("out of memory");
            }
        }
        KQ::UI::ToyArtwork::Get(name, pieces);
    };
    // Opened before the preparer exists, so that a failure logged early by the worker is caught.
    engine::LogCapture log;
    auto* prep = Root().AddChild<KQ::UI::ToyArtPreparer>(toys, 0.f, draw);
    for (int i = 0; i < 400 && !prep->Done(); ++i) {
        // Frames have to run here, because the failed picture is drawn again on the game thread.
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(prep->Done());
    // The worker takes the list in order and goes on past the failure; the retry comes last, on
    // the game thread.
    const std::vector<std::pair<std::string, bool>> expected = {{"toy_worker_a", false},
                                                                {"toy_worker_broken", false},
                                                                {"toy_worker_b", false},
                                                                {"toy_worker_broken", true}};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(log.Count("toy picture toy_worker_broken failed on the worker thread (out of memory)"), 1);
    // Taken after the retry, so that asking once more must find the picture ready and leave the
    // count alone.
    const int drawn = KQ::UI::ToyArtwork::DrawCount();
    EXPECT_NE(KQ::UI::ToyArtwork::Get("toy_worker_broken", 4), nullptr);
    EXPECT_EQ(KQ::UI::ToyArtwork::DrawCount(), drawn) << "the picture was ready";
}

}  // namespace
}  // namespace KQ::Test
