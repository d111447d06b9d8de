// The house ads drawn offscreen: the interstitial card, the rewarded video halfway and the banner
// over an empty screen. The PNGs go to $BLOCKYARD_SHOTS (or the test's temporary folder); each
// part is checked where the card's layout puts it, in its colour, its texts inside their boxes.
#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "platform/LocalAdNetworkFixture.h"
#include "ui/ShotFixture.h"

namespace {

using engine::Color;

// Green wants red under 0.4 and Yellow wants it over 0.85, so no pixel counts as both.
bool Green(Color c) {
    return c.g > 0.6f && c.r < 0.4f && c.b < 0.6f;
}
bool Yellow(Color c) {
    return c.r > 0.85f && c.g > 0.65f && c.b < 0.4f;
}
// Sums the channels, so a dim tint still counts: 0.1 + 0.1 + 0.2 = 0.4 is dark.
bool Dark(Color c) {
    return c.r + c.g + c.b < 0.45f;
}

class LocalAdLookTest : public KQ::Test::LocalAdTest {
  protected:
    // The base class has already made a network at the old screen size, so it is made again after
    // the change. The 3 seconds then let the rewarded video load.
    void SetUp() override {
        LocalAdTest::SetUp();
        engine::Screen::SetSize(540, 960);
        Remake();
        InitNetwork();
        Step(3);
    }
    // Falls back to the UI node when the name is not found: the failure is recorded and the test
    // runs on without a null reference.
    engine::Node& Named(const std::string& path) {
        engine::Node* n = FindNode(path);
        EXPECT_TRUE(n) << path;
        return n ? *n : *ui;
    }
    KQ::Test::Shots shots{"localads"};
};

TEST_F(LocalAdLookTest, TheInterstitialIsABrightHouseAdOverTheWholeScreen) {
    Call([&] { net->LoadInterstitial(); });
    Step(2);
    Call([&] { net->ShowInterstitial("DefaultInter"); });
    Step(1);
    shots.Shoot("interstitial");
    EXPECT_TRUE(Dark(shots.shot.GetPixel(4, 4))) << "the backdrop covers the corners";
    // the panel in its place, bright blue-violet far from the backdrop
    engine::Node& panel = Named("HouseAd");
    EXPECT_DRAWS_ITS_RECT(shots, panel, 2);
    const KQ::Test::PixelBox inPanel = KQ::Test::Shots::RectOf(panel);
    EXPECT_GT(shots.Find(inPanel, [](Color c) { return c.b > 0.7f; }).count, inPanel.count * 6 / 10);
    // the green play button in its place
    engine::Node& play = Named("AdPlayNow/Face");
    EXPECT_DRAWS_ITS_RECT(shots, play, 2);
    EXPECT_TRUE(Green(shots.CentreOf(play)));
    // the pile of blocks has its colours, on the panel and centred on it
    const KQ::Test::PixelBox blocks = shots.DrawnBy(Named("AdBlocks"));
    EXPECT_TRUE(blocks.Inside(inPanel)) << blocks << " in " << inPanel;
    EXPECT_NEAR(blocks.CentreX(), inPanel.CentreX(), 4) << blocks;
    EXPECT_GT(shots.Find(blocks, [](Color c) { return c.r > 0.8f && c.g < 0.5f; }).count, 1000);
    // the countdown's pill and its white text inside it
    engine::Node& countdown = Named("AdCountdown");
    EXPECT_DRAWS_ITS_RECT(shots, countdown, 2);
    auto* seconds = countdown.FindInChildren<engine::Text>();
    ASSERT_NE(seconds, nullptr);
    EXPECT_TEXT_IN_ITS_BOX(shots, *seconds, 1, 0.f);
    EXPECT_GT(shots.CountIn(*seconds, [](Color c) { return c.r > 0.9f && c.g > 0.9f; }), 150);
    Step(4);
    shots.Shoot("interstitial-closable");
    engine::Node& close = Named("AdCloseButton");
    EXPECT_DRAWS_ITS_RECT(shots, close, 2);
    EXPECT_GT(shots.CountIn(close, [](Color c) { return c.r > 0.9f && c.g > 0.9f; }), 100);
}

TEST_F(LocalAdLookTest, TheRewardedVideoPlaysWithItsProgress) {
    Call([&] { net->ShowRewardedVideo("CoinReward"); });
    Step(7.5f);
    shots.Shoot("rewarded-half");
    // half the bar is filled from its left end
    const KQ::Test::PixelBox bar = KQ::Test::Shots::RectOf(Named("AdProgressBack"));
    const KQ::Test::PixelBox filled = shots.DrawnBy(Named("AdProgress"));
    EXPECT_NEAR(filled.x0, bar.x0, 2) << filled << " in " << bar;
    EXPECT_GT(filled.Width(), bar.Width() * 4 / 10) << filled << " in " << bar;
    EXPECT_LT(filled.Width(), bar.Width() * 6 / 10) << filled << " in " << bar;
    EXPECT_TRUE(filled.Inside(bar, 1)) << filled << " in " << bar;
    EXPECT_TRUE(Yellow(shots.shot.GetPixel(filled.x0 + 10, static_cast<int>(filled.CentreY()))));
    // the board in its place, with blocks on it
    engine::Node& board = Named("AdBoard");
    EXPECT_DRAWS_ITS_RECT(shots, board, 2);
    EXPECT_GT(shots.CountIn(board, [](Color c) { return !Dark(c); }), 4000) << "blocks on the board";
    EXPECT_TRUE(ActiveCloseButton());
    Step(8);
    shots.Shoot("rewarded-end");
    auto& caption = static_cast<engine::Text&>(Named("AdCaption"));
    EXPECT_TEXT_IN_ITS_BOX(shots, caption, 1, 0.f);
    EXPECT_GT(shots.CountIn(caption, Yellow), 300) << "the caption says the reward was earned";
}

TEST_F(LocalAdLookTest, TheBannerIsAStripAtTheBottom) {
    Call([&] { net->LoadBanner(); });
    Step(1);
    shots.Shoot("banner");
    engine::Node& banner = Named("AdBanner");
    const auto bottom = banner.TransformPoint({0, 0});
    EXPECT_NEAR(bottom.y, 0, 1) << "at the bottom edge";
    EXPECT_DRAWS_ITS_RECT(shots, banner, 2);
    engine::Node& play = Named("AdPlay");
    EXPECT_DRAWS_ITS_RECT(shots, play, 2);
    EXPECT_TRUE(Green(shots.CentreOf(play)));
    const KQ::Test::PixelBox strip = KQ::Test::Shots::RectOf(banner);
    const Color violet = shots.shot.GetPixel(strip.x0 + 3, static_cast<int>(strip.CentreY()));
    EXPECT_TRUE(violet.b > 0.55f && violet.r > 0.2f && violet.g < 0.4f) << "the violet strip";
    EXPECT_EQ(shots.shot.GetPixel(270, 400), Color::Hex(0x35508F)) << "nothing above the strip";
}

}  // namespace
