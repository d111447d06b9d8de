// What the toy popups look like, drawn by the software renderer and written as PNGs (into
// $BLOCKYARD_SHOTS when set): the detail popup half filled and complete, the first-toy gift
// while it fills, and the collection lesson half way. A pixel count holds each picture apart
// from an empty panel: the toy (or the lesson's steps) must be drawn in colour.
#include <algorithm>

#include "ui/ShotFixture.h"
#include "ui/toy/TextFit.h"
#include "ui/toy/ToyPopupFixture.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;

class ToyPopupsLookTest : public ToyPopupTest {
  protected:
    void SetUp() override {
        ToyPopupTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::Engine::Get().SetDrawEnabled(true);
        goods->SetActiveGoodsArea(true);
    }
    static bool Strong(engine::Color c) {
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        return hi - lo > 0.35f;
    }
    Shots shots{"blockyard-toy-popups"};
};

TEST_F(ToyPopupsLookTest, DetailHalfFilledAndComplete) {
    Place(0, 1, 5);
    SetBlocks(30);
    mgr->ShowPopup(PopupType::ToyDetailPopup, false, 0);
    RunFor(0.6f);
    shots.Shoot("toy-detail-half");
    EXPECT_EQ(TextsOutOfTheirBox(*popups.detail), std::vector<std::string>{});
    auto* circle = FindNamed(*popups.detail, "Circle");
    const int half = shots.CountIn(*circle, Strong);
    EXPECT_GT(half, 100);
    popups.detail->OnPressedFillPieceButton();
    popups.detail->OnPressedFillPieceButton();
    RunFor(0.75f);  // mid celebration: the particles fly
    shots.Shoot("toy-detail-celebration");
    RunFor(2.f);
    shots.Shoot("toy-detail-complete");
    EXPECT_EQ(TextsOutOfTheirBox(*popups.detail), std::vector<std::string>{});
    EXPECT_GT(shots.CountIn(*circle, Strong), half);
}

TEST_F(ToyPopupsLookTest, TheGiftWhileItFills) {
    mgr->ShowPopup(PopupType::GetNewToyPopup, false, 0);
    for (int f = 0; f < 400 && !popups.newToy->IsShowDone(); ++f) Frames(1);
    shots.Shoot("new-toy");
    EXPECT_EQ(TextsOutOfTheirBox(*popups.newToy), std::vector<std::string>{});
    popups.newToy->OnPressedDuckItem();
    RunFor(0.25f);
    shots.Shoot("new-toy-filling");
    EXPECT_GT(shots.CountIn(*popups.newToy->pictureButton, Strong), 800);
}

TEST_F(ToyPopupsLookTest, TheLessonHalfWay) {
    mgr->ShowPopup(PopupType::CollectionTutoPopup, false, 0);
    RunFor(3.6f);
    shots.Shoot("collection-tuto-mid");
    EXPECT_GT(shots.CountIn(*popups.collectionTuto->steps[0], Strong), 800);
    RunFor(3.5f);
    shots.Shoot("collection-tuto-end");
    EXPECT_EQ(TextsOutOfTheirBox(*popups.collectionTuto), std::vector<std::string>{});
}

}  // namespace
}  // namespace KQ::Test
