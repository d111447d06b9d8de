// What the toy popups look like, drawn by the software renderer and written as PNGs (into
// $BLOCKYARD_SHOTS when set): the detail popup half filled and complete, the first-toy gift
// while it fills, and the collection lesson half way. The toy (or the lesson's step) is drawn in
// colour inside its place, and the complete toy shows more colour than the half-filled one.
#include <algorithm>
#include <vector>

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
    EXPECT_DRAWS_ITS_RECT(shots, *circle, 2);
    popups.detail->OnPressedFillPieceButton();
    popups.detail->OnPressedFillPieceButton();
    RunFor(0.75f);  // mid celebration: the particles fly
    shots.Shoot("toy-detail-celebration");
    RunFor(2.f);
    shots.Shoot("toy-detail-complete");
    EXPECT_EQ(TextsOutOfTheirBox(*popups.detail), std::vector<std::string>{});
    EXPECT_GT(shots.CountIn(*circle, Strong), half);
    EXPECT_DRAWS_ITS_RECT(shots, *circle, 2);
}

TEST_F(ToyPopupsLookTest, TheGiftWhileItFills) {
    mgr->ShowPopup(PopupType::GetNewToyPopup, false, 0);
    for (int f = 0; f < 400 && !popups.newToy->IsShowDone(); ++f) Frames(1);
    shots.Shoot("new-toy");
    EXPECT_EQ(TextsOutOfTheirBox(*popups.newToy), std::vector<std::string>{});
    popups.newToy->OnPressedDuckItem();
    RunFor(0.25f);
    shots.Shoot("new-toy-filling");
    const PixelBox picture = shots.DrawnBy(*popups.newToy->pictureButton);
    EXPECT_TRUE(picture.Inside(Shots::RectOf(*popups.newToy->pictureButton), 2)) << picture;
    EXPECT_GT(shots.Find(picture, Strong).count, 800);
}

TEST_F(ToyPopupsLookTest, TheLessonHalfWay) {
    mgr->ShowPopup(PopupType::CollectionTutoPopup, false, 0);
    RunFor(3.6f);
    shots.Shoot("collection-tuto-mid");
    engine::Node& step = *popups.collectionTuto->steps[0];
    const PixelBox drawn = shots.DrawnBy(step);
    // only its number's badge stands over the card's corner
    EXPECT_TRUE(drawn.Inside(Shots::RectOf(step), 16)) << drawn << " in " << Shots::RectOf(step);
    EXPECT_GT(drawn.Width(), Shots::RectOf(step).Width()) << "the badge shows";
    EXPECT_GT(shots.Find(drawn, Strong).count, 800);
    std::vector<engine::Text*> texts;
    step.FindAllInChildren<engine::Text>(texts);
    ASSERT_FALSE(texts.empty());
    for (auto* t : texts) EXPECT_TEXT_IN_ITS_BOX(shots, *t, 1, 0.f);
    RunFor(3.5f);
    shots.Shoot("collection-tuto-end");
    EXPECT_EQ(TextsOutOfTheirBox(*popups.collectionTuto), std::vector<std::string>{});
}

}  // namespace
}  // namespace KQ::Test
