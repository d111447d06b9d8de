// What the toys look like: every toy of the shipped table complete, half filled and locked, drawn
// by the software renderer and written as PNGs (into $BLOCKYARD_SHOTS when set, else a temporary
// folder) to look at, plus one sheet of all the toys. Each portrait stays inside its slot, and
// the three looks are held apart: the whole toy is the most colourful, half a toy less so, the locked one
// pale but for its dark padlock, drawn inside the portrait.
#include <algorithm>
#include <string>

#include "engine/Canvas.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "lib/GameUtil.h"
#include "sdb/SdbLoader.h"
#include "sdb/ToyCollectionSetting.h"
#include "ui/ShotFixture.h"
#include "ui/UiTestFixture.h"
#include "ui/toy/ToyPool.h"

namespace KQ::Test {
namespace {

using engine::Color;
using KQ::UI::InitType;
using KQ::UI::PortraitType;

// Puts toy portraits from pools into square slots on a canvas, renders a frame and judges the
// result by counting pixels. SetUp loads the table first, then builds the canvas and a pool from
// it; each test makes its own slots and lets Init move the portraits into them. The checks come
// after a frame and a shot, since they measure what was drawn. One test swaps the portraits toy by
// toy through three fixed slots, the other leaves one of each toy standing in a grid.
class ToyPortraitLookTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Half the canvas's 1080 x 1920 in both directions, so width and height agree on a scale
        // of 0.5.
        engine::Screen::SetSize(540, 960);
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        std::string error;
        table = KQ::Sdb::SdbLoader::Load<KQ::Sdb::ToyCollectionSetting>(error);
        // A fatal failure in SetUp keeps the test body from running, so a table that did not load
        // is not dereferenced.
        ASSERT_TRUE(table) << error;
        canvas = Root().AddChild<engine::Canvas>("Canvas", engine::Vec2{1080, 1920},
                                                 KQ::Util::GameUtil::GetScaleMatch());
        pool = static_cast<KQ::UI::ToyPool*>(canvas->Adopt(KQ::UI::ToyPool::Create(*table)));
        pool->PreInit();
    }
    engine::Node* Slot(engine::Vec2 at, float scale = 1) {
        auto* s = canvas->AddChild<engine::Node>("Slot");
        s->SetSizeDelta({KQ::UI::ToyPortrait::kSize, KQ::UI::ToyPortrait::kSize});
        s->SetAnchoredPosition(at);
        s->SetLocalScale({scale, scale, 1});
        return s;
    }
    void Label(const std::string& text, engine::Vec2 at, int size = 44) {
        auto* t = canvas->AddChild<engine::Text>("Label", text, size);
        t->SetSizeDelta({900, 80});
        t->SetAnchoredPosition(at);
        t->SetColor(Color::White());
    }
    // The spread between the largest and smallest channel: (0.9, 0.4, 0.5) gives 0.5 and counts,
    // (1, 0.8, 0.7) gives only 0.3, and white or grey gives 0.
    static bool Strong(Color c) {
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi - lo > 0.35f;
    }
    // Adds up the channels: a grey of 0.25 gives 0.75 and is dark, one of 0.3 gives 0.9 and is
    // not.
    static bool Dark(Color c) { return c.r + c.g + c.b < 0.8f; }

    std::unique_ptr<KQ::Sdb::ToyCollectionSetting> table;
    engine::Canvas* canvas = nullptr;
    KQ::UI::ToyPool* pool = nullptr;
    Shots shots{"blockyard-toys"};
};

TEST_F(ToyPortraitLookTest, EachToyCompleteHalfFilledAndLocked) {
    engine::Node* slots[3] = {Slot({-350, 80}), Slot({0, 80}), Slot({350, 80})};
    Label("complete", {-350, -120}, 36);
    Label("half", {0, -120}, 36);
    Label("locked", {350, -120}, 36);
    auto* name = canvas->AddChild<engine::Text>("Name", "", 56);
    name->SetSizeDelta({900, 90});
    name->SetAnchoredPosition({0, 320});
    name->SetColor(Color::White());
    // the three looks of one toy need three portraits: a second and third pool lend them
    auto* pool2 = static_cast<KQ::UI::ToyPool*>(canvas->Adopt(KQ::UI::ToyPool::Create(*table, "Pool2")));
    auto* pool3 = static_cast<KQ::UI::ToyPool*>(canvas->Adopt(KQ::UI::ToyPool::Create(*table, "Pool3")));
    pool2->PreInit();
    pool3->PreInit();
    for (size_t i = 0; i < table->toyCollectionDataArray.size(); ++i) {
        const auto& toy = table->toyCollectionDataArray[i];
        SCOPED_TRACE(toy.toyName);
        const int idx = static_cast<int>(i), total = toy.GetTotalFillBlock();
        name->SetText(toy.toyName);
        auto* full = pool->GetOrNull(idx);
        auto* half = pool2->GetOrNull(idx);
        auto* locked = pool3->GetOrNull(idx);
        full->Init(slots[0], PortraitType::CenterAnchor, total, total, idx, InitType::ListPopup);
        // Integer division rounds an odd total down: 3 pieces of 5 blocks make 15, half is 7, and
        // 7/15 of 3 pieces is 1.4, so one piece shows.
        half->Init(slots[1], PortraitType::CenterAnchor, total / 2, total, idx, InitType::ListPopup);
        locked->Init(slots[2], PortraitType::CenterAnchor, 0, total, idx, InitType::ListPopup);
        // Has to follow Init, which restores the normal look and would take the padlock off again.
        locked->SetLock();
        Frames(1);
        shots.Shoot("toy-" + std::to_string(i) + "-" + toy.toyName);
        const int strongFull = shots.CountIn(*full, Strong), strongHalf = shots.CountIn(*half, Strong),
                  strongLocked = shots.CountIn(*locked, Strong);
        // The looks are compared with one another, not with a fixed number, so toys of different
        // colourfulness pass the same check.
        EXPECT_GT(strongFull, strongHalf);
        EXPECT_GT(strongHalf, strongLocked);
        for (int s = 0; s < 3; ++s) {
            auto* portrait = s == 0 ? full : s == 1 ? half : locked;
            const PixelBox drawn = shots.DrawnBy(*portrait);
            EXPECT_TRUE(drawn.Inside(Shots::RectOf(*slots[s]), 2))
                << drawn << " in " << Shots::RectOf(*slots[s]);
            // Staying inside the slot would also hold for a tiny drawing, so the width must exceed
            // half the slot's.
            EXPECT_GT(drawn.Width(), Shots::RectOf(*slots[s]).Width() / 2) << drawn;
        }
        const PixelBox lock = shots.DrawnBy(*locked->LockImage());
        EXPECT_TRUE(lock.Inside(Shots::RectOf(*locked->LockImage()), 2)) << lock;
        EXPECT_GT(shots.Find(lock, Dark).count, 500);
        // Sends the portraits back to their pools, hidden; otherwise this toy would still stand in
        // the slots when the next one is drawn.
        full->Release();
        half->Release();
        locked->Release();
    }
}

TEST_F(ToyPortraitLookTest, TheWholeCollectionOnOneSheet) {
    const size_t n = table->toyCollectionDataArray.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& toy = table->toyCollectionDataArray[i];
        // Four to a row: toy 5 is in column 1 of row 1, at x = -390 + 260 = -130 and y = 600 - 420
        // = 180.
        const float x = -390 + 260 * float(i % 4), y = 600 - 420 * float(i / 4);
        auto* slot = Slot({x, y}, 0.8f);
        // Drops four characters, the length of "toy_"; substr throws if a name is shorter than
        // that.
        Label(toy.toyName.substr(4), {x, y - 150}, 34);
        pool->GetOrNull(static_cast<int>(i))
            ->Init(slot, PortraitType::CenterAnchor, toy.GetTotalFillBlock(), toy.GetTotalFillBlock(),
                   static_cast<int>(i), InitType::TitleCollection);
    }
    Frames(1);
    shots.Shoot("toys-all");
    for (size_t i = 0; i < n; ++i) {
        auto* portrait = pool->GetOrNull(static_cast<int>(i));
        // Init made the slot the portrait's parent, so the slot can be found again here without a
        // list of slots.
        const PixelBox drawn = shots.DrawnBy(*portrait), slot = Shots::RectOf(*portrait->Parent());
        EXPECT_TRUE(drawn.Inside(slot, 2)) << i << ": " << drawn << " in " << slot;
        EXPECT_GT(shots.Find(drawn, Strong).count, 800) << i;
    }
}

}  // namespace
}  // namespace KQ::Test
