// The house ads drawn offscreen: the interstitial card, the rewarded video halfway and the banner
// over an empty screen. The PNGs go to $BLOCKYARD_SHOTS (or the test's temporary folder).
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
    // One second into the countdown of five, so its text is still on screen; the 4 seconds further
    // down bring up the close button.
    Step(1);
    shots.Shoot("interstitial");
    EXPECT_TRUE(Dark(shots.shot.GetPixel(4, 4))) << "the backdrop covers the corners";
    // Half scale in both directions leaves a quarter of the area: 620 * 150 / 4 = 23250 pixels, of
    // which 60 % (13950) must be green, leaving room for the label.
    const int playArea = 620 * 150 / 4;  // window pixels at half scale
    EXPECT_GT(shots.CountIn(Named("AdPlayNow/Face"), Green), playArea * 6 / 10);
    // the panel is bright: blue-violet, far from the backdrop
    EXPECT_GT(shots.CountIn(Named("HouseAd"), [](Color c) { return c.b > 0.7f; }), 960 * 1500 / 4 * 6 / 10);
    // the pile of blocks has its colours
    EXPECT_GT(shots.CountIn(Named("AdBlocks"), [](Color c) { return c.r > 0.8f && c.g < 0.5f; }), 1000);
    EXPECT_GT(shots.CountIn(Named("AdCountdown"), [](Color c) { return c.r > 0.9f && c.g > 0.9f; }), 150)
        << "the countdown's text";
    Step(4);
    shots.Shoot("interstitial-closable");
    EXPECT_GT(shots.CountIn(Named("AdCloseButton"), [](Color c) { return c.r > 0.9f && c.g > 0.9f; }), 100);
}

TEST_F(LocalAdLookTest, TheRewardedVideoPlaysWithItsProgress) {
    Call([&] { net->ShowRewardedVideo("CoinReward"); });
    // Half of the 15 seconds. The bar covers 900 * 28 / 4 = 6300 pixels, so between 2520 and 3780
    // of them should be yellow.
    Step(7.5f);
    shots.Shoot("rewarded-half");
    engine::Node& bar = Named("AdProgressBack");
    const int yellow = shots.CountIn(bar, Yellow);
    const int barPixels = 900 * 28 / 4;
    EXPECT_GT(yellow, barPixels * 4 / 10) << "half the bar is filled";
    EXPECT_LT(yellow, barPixels * 6 / 10);
    EXPECT_GT(shots.CountIn(Named("AdBoard"), [](Color c) { return !Dark(c); }), 4000)
        << "blocks on the board";
    EXPECT_TRUE(ActiveCloseButton());
    // 15.5 seconds in all, just past the end of the video.
    Step(8);
    shots.Shoot("rewarded-end");
    EXPECT_GT(shots.CountIn(Named("AdCaption"), Yellow), 300) << "the caption says the reward was earned";
}

TEST_F(LocalAdLookTest, TheBannerIsAStripAtTheBottom) {
    Call([&] { net->LoadBanner(); });
    Step(1);
    shots.Shoot("banner");
    engine::Node& banner = Named("AdBanner");
    const auto bottom = banner.TransformPoint({0, 0});
    EXPECT_NEAR(bottom.y, 0, 1) << "at the bottom edge";
    EXPECT_GT(shots.CountIn(Named("AdPlay"), Green), 210 * 84 / 4 * 6 / 10);
    EXPECT_GT(shots.CountIn(banner, [](Color c) { return c.b > 0.55f && c.r > 0.2f && c.g < 0.4f; }),
              1080 * 150 / 4 / 3)
        << "the violet strip";
    // The strip is 150 units high, 75 pixels here, so row 400 is clear of it.
    EXPECT_EQ(shots.shot.GetPixel(270, 400), Color::Hex(0x35508F)) << "nothing above the strip";
}

}  // namespace
