// The promotion views drawn offscreen with the sample bucket's art: the interstitial card, the
// full-screen video, the video banner and the sliding banner. The PNGs go to $BLOCKYARD_SHOTS
// (or the test's temporary folder); each is checked where its layout puts it.
#include <gtest/gtest.h>

#include "SampleArt.h"
#include "engine/Canvas.h"
#include "engine/Screen.h"
#include "services/crosspromo/BannerVideo.h"
#include "services/crosspromo/CrossBanner.h"
#include "services/crosspromo/CrossIntersitial.h"
#include "services/crosspromo/CrossPromoArt.h"
#include "services/crosspromo/CrossPromoViewFixture.h"
#include "services/crosspromo/CrossVideo.h"
#include "ui/ShotFixture.h"

namespace {

using engine::Color;
using namespace NewCrossPromotion;

// The three channel differences are added up and alpha is left out. A colour off by 10 of 255
// steps in red, green and blue sums to about 0.118 and still counts as near, while 11 steps in all
// three give about 0.129 and do not.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.12f;
}

/// The colour of the button's face a little left of its play mark, below its gloss.
Color FaceColour(const KQ::Test::Shots& shots, const engine::Node& button) {
    const KQ::Test::PixelBox r = KQ::Test::Shots::RectOf(button);
    return shots.shot.GetPixel(r.x0 + r.Width() / 4, r.y0 + r.Height() / 4);
}

class CrossPromoLookTest : public KQ::Test::CrossPromoViewTest {
  protected:
    void SetUp() override {
        CrossPromoViewTest::SetUp();
        // The base SetUp comes first because the canvas hangs under its Root(). The one frame then
        // lets the canvas pass through an update at 540 by 960 before a test adds a view to it.
        engine::Screen::SetSize(540, 960);
        canvas = Root().AddChild<engine::Canvas>("PromoCanvas");
        Frames(1);
    }
    const PromoSample::SampleGame& Game(int i) { return PromoSample::Games().at(i); }
    engine::Canvas* canvas = nullptr;
    KQ::Test::Shots shots{"crosspromo"};
};

TEST_F(CrossPromoLookTest, TheInterstitialIsACardWithThePictureTheNameAndAPlayButtonInTheGamesColour) {
    const auto& g = Game(0);
    auto m = Inter();
    // Picture, name and colour are replaced by the sample game's, while the two links of Inter()
    // stay. The view does not bind a record that lacks a link, so they are needed even though
    // nothing is tapped here.
    m->content = PromoSample::DrawScene(g, 860, 1080, 0);
    m->appName = g.appName;
    m->playColorCode = g.playColor;
    auto* view = canvas->AddChild<CrossIntersitial>();
    view->BindResources(m, true);
    Frames(2);
    shots.Shoot("interstitial");
    EXPECT_TRUE(shots.shot.GetPixel(4, 4).r < 0.2f) << "the screen behind is dimmed";
    const KQ::Test::PixelBox card = KQ::Test::Shots::RectOf(*view->Find("PromoCard"));
    EXPECT_TRUE(KQ::Test::Shots::RectOf(*view->ContentImage()).Inside(card));
    // The sample's colour has no hash and ParseHtmlColor gives nothing without one, so the hash is
    // put in front before the result is dereferenced.
    EXPECT_TRUE(Near(FaceColour(shots, *view->PlayButton()), *ParseHtmlColor("#" + g.playColor)));
    EXPECT_TEXT_IN_ITS_BOX(shots, *view->AppNameText(), 2, 0.3f);
    const KQ::Test::PixelBox close = KQ::Test::Shots::RectOf(*view->CloseButton());
    EXPECT_TRUE(close.Inside(card, close.Width() / 2)) << "the close button sits on the card's corner";
}

TEST_F(CrossPromoLookTest, TheVideoFillsTheScreenWithItsBarBelow) {
    auto video = std::make_shared<KQ::Test::FakeVideo>();
    // With a frame set here the fake player hands out this scene instead of its solid colour.
    // Being prepared before the bind spares the view its wait, so two frames are enough before the
    // shot.
    video->frame = PromoSample::DrawScene(Game(1), PromoSample::kVideoWidth, PromoSample::kVideoHeight, 1);
    video->prepared = true;
    auto* view = canvas->AddChild<CrossVideo>("CrossVideo", PlayerOn(video));
    auto m = Video();
    m->appName = Game(1).appName;
    m->playColorCode = Game(1).playColor;
    view->BindResources(m, true);
    Frames(2);
    shots.Shoot("video");
    const KQ::Test::PixelBox frame = KQ::Test::Shots::RectOf(*view->Surface()->Picture());
    EXPECT_EQ(frame.Width(), 540) << "the video spans the width";
    // The integer division gives 303 for the 16 to 9 picture at full width, so heights from 301 to
    // 305 pass.
    EXPECT_NEAR(frame.Height(), 540 * 9 / 16, 2);
    EXPECT_TEXT_IN_ITS_BOX(shots, *view->AppNameText(), 2, 0.3f);
    EXPECT_TRUE(Near(FaceColour(shots, *view->PlayButton()), *ParseHtmlColor("#" + Game(1).playColor)));
}

TEST_F(CrossPromoLookTest, TheVideoBannerAndTheSlidingBanner) {
    auto video = std::make_shared<KQ::Test::FakeVideo>();
    video->frame = PromoSample::DrawScene(Game(0), PromoSample::kVideoWidth, PromoSample::kVideoHeight, 1);
    video->prepared = true;
    // a stand-in for the game-over popup's panel
    auto* popup = canvas->AddChild<engine::Image>(
        "Popup", engine::SpriteCanvas::RoundedRect(128, 128, 48, Color::White()));
    popup->SetType(engine::Image::Type::Sliced);
    popup->SetColor(Color::Hex(0xFFF6E8));
    popup->SetSizeDelta({980, 1300});
    auto* bannerVideo = popup->AddChild<BannerVideo>("BannerVideo", PlayerOn(video));
    bannerVideo->SetAnchoredPosition({0, -440});
    auto rec = BannerVideoRecord();
    rec->appName = Game(0).appName;
    bannerVideo->BindResources(rec, true);

    auto* banner = canvas->AddChild<CrossBanner>();
    // This is the place the banner slides to, so it has to be set before SetPrePosition and
    // ShowBanner run.
    banner->SetAnchoredPosition({0, 820});
    auto bm = std::make_shared<BannerModel>();
    bm->appIcon = PromoSample::DrawIcon(Game(2), 160);
    bm->bannerBg = PromoSample::DrawBannerBg(Game(2), 960, 200);
    bm->andLink = "https://example.com/a";
    bm->iosLink = "https://example.com/i";
    banner->BindResources(bm);
    banner->SetPrePosition();
    banner->StartCo(banner->ShowBanner());
    // After 0.2 seconds the banner would still be on its way, and about 0.7 seconds in the icon is
    // near the top of its hop, so the shot has to fall between the two.
    RunFor(0.42f);  // slid in, the icon not yet hopping
    shots.Shoot("banners");
    EXPECT_TRUE(bannerVideo->IsShown());
    EXPECT_TRUE(KQ::Test::Shots::RectOf(*bannerVideo).Inside(KQ::Test::Shots::RectOf(*popup)))
        << "the video banner fits the popup";
    EXPECT_TEXT_IN_ITS_BOX(shots, *bannerVideo->AppNameText(), 2, 0.3f);
    EXPECT_DRAWS_ITS_RECT(shots, *banner->Background(), 2);
}

}  // namespace
