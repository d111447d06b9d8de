// What the toy list looks like at the top, scrolled halfway and with no free cell, drawn by the
// software renderer and written as PNGs (into $BLOCKYARD_SHOTS when set, else a temporary folder)
// to look at. The open button fills its place in the row, orange while a cell is free and grey
// when none is, with its caption inside it.
#include "ui/ShotFixture.h"
#include "ui/toy/TextFit.h"
#include "ui/toy/ToyListFixture.h"

namespace KQ::Test {
namespace {

class ToyListLookTest : public ToyListTest {
  protected:
    void SetUp() override {
        ToyListTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::Engine::Get().SetDrawEnabled(true);
    }
    static bool Orange(engine::Color c) { return c.r > 0.9f && c.g > 0.45f && c.g < 0.65f && c.b < 0.35f; }
    static bool Grey(engine::Color c) {
        return std::fabs(c.r - c.g) < 0.06f && std::fabs(c.g - c.b) < 0.08f && c.r > 0.65f && c.r < 0.85f;
    }

    Shots shots{"toylist"};
};

TEST_F(ToyListLookTest, TopHalfwayAndGreyed) {
    Start({Done(0), Placed(1, 10), Placed(3, 7), Free(), Shut()}, 40);
    OpenList();
    shots.Shoot("toylist_top");
    EXPECT_EQ(TextsOutOfTheirBox(*popup), std::vector<std::string>{});
    auto* open = RowButton(3, "Open");
    ASSERT_NE(open, nullptr);
    const PixelBox place = Shots::RectOf(*open->button);
    EXPECT_DRAWS_ITS_RECT(shots, *open->button, 2);
    EXPECT_TRUE(Orange(shots.shot.GetPixel(place.x0 + 6, static_cast<int>(place.CentreY()))));
    const int orange = shots.CountIn(*open->button, Orange);
    EXPECT_GT(orange, place.count / 3);
    auto* caption = open->FindInChildren<engine::Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_TEXT_IN_ITS_BOX(shots, *caption, 1, 0.f);

    list->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    shots.Shoot("toylist_halfway");
    EXPECT_EQ(TextsOutOfTheirBox(*popup), std::vector<std::string>{});

    CloseTop();
    Start({Done(0), Placed(1, 10), Placed(3, 7), Shut()}, 40);
    OpenList();
    shots.Shoot("toylist_greyed");
    open = RowButton(3, "Open");
    ASSERT_NE(open, nullptr);
    EXPECT_DRAWS_ITS_RECT(shots, *open->button, 2);
    const PixelBox greyed = Shots::RectOf(*open->button);
    EXPECT_TRUE(Grey(shots.shot.GetPixel(greyed.x0 + 6, static_cast<int>(greyed.CentreY()))));
    EXPECT_EQ(shots.CountIn(*open->button, Orange), 0);
    EXPECT_GT(shots.CountIn(*open->button, Grey), orange / 2);
}

}  // namespace
}  // namespace KQ::Test
