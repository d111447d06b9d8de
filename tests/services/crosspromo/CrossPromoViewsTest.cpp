/*
 * Drives the interstitial, the full-screen video, the video banner and the sliding banner through
 * binding, showing, tapping, closing and release. Each fixture puts one view under the root, and
 * the tests then move the engine's time on by frames or seconds to reach a chosen point of a wait
 * or an animation. The two video views take their player from a factory over a shared fake state,
 * so a test can make the video ready or let it fail in the middle of a wait. Taps are judged by
 * the link that reached the link opener, and the dump test reads the same facts from the engine's
 * state dump.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/StateDump.h"
#include "engine/Tween.h"
#include "services/crosspromo/BannerVideo.h"
#include "services/crosspromo/CrossBanner.h"
#include "services/crosspromo/CrossIntersitial.h"
#include "services/crosspromo/CrossInvisibleGraphic.h"
#include "services/crosspromo/CrossPromoArt.h"
#include "services/crosspromo/CrossPromoViewFixture.h"
#include "services/crosspromo/CrossVideo.h"

namespace {

using engine::Color;
using namespace NewCrossPromotion;

// All three values have to agree, here and in Hidden. A group at half alpha, or one that is seen
// but takes no taps, is neither visible nor hidden.
bool Visible(const engine::GroupFader& g) {
    return g.alpha == 1 && g.interactable && g.blocksPointer;
}
bool Hidden(const engine::GroupFader& g) {
    return g.alpha == 0 && !g.interactable && !g.blocksPointer;
}

// ---- the interstitial ----

class CrossIntersitialTest : public KQ::Test::CrossPromoViewTest {
  protected:
    void SetUp() override {
        CrossPromoViewTest::SetUp();
        view = Root().AddChild<CrossIntersitial>();
    }
    CrossIntersitial* view = nullptr;
};

TEST_F(CrossIntersitialTest, AnIncompleteRecordIsNotBoundAndNothingShows) {
    engine::LogCapture log;
    view->ShowIntersitial();  // before any record
    EXPECT_FALSE(view->IsSwitchedOn());
    auto m = Inter();
    // One missing link makes the record incomplete. It is then refused as a whole, even though the
    // bind also asks to show it, and the view keeps no model.
    m->iosLink.clear();
    view->BindResources(m, true);
    EXPECT_TRUE(log.Contains("BIND ~~ : interMODEL : Tile Tides, DONE? : False"));
    EXPECT_EQ(view->Model(), nullptr);
    view->ShowIntersitial();
    EXPECT_FALSE(view->IsSwitchedOn());
    // Called directly, because a view that is switched off cannot be reached by a tap. Without a
    // model there is no link to open.
    view->OnPressedInter();
    EXPECT_EQ(Opened(), "");
}

TEST_F(CrossIntersitialTest, ABoundRecordShowsItsPictureNameAndColourAndATapOpensTheAndroidLink) {
    engine::LogCapture log;
    // Binding with false fills in the picture, the texts and the colour but leaves the card off
    // until ShowIntersitial.
    view->BindResources(Inter(), false);
    EXPECT_TRUE(log.Contains("BIND ~~ : interMODEL : Tile Tides, DONE? : True"));
    EXPECT_FALSE(view->IsSwitchedOn()) << "bound without showing";
    EXPECT_EQ(view->ContentImage()->GetSprite(), view->Model()->content);
    EXPECT_EQ(view->ContentImage()->SizeDelta(), engine::Vec2(600, 800)) << "the picture's own size";
    EXPECT_EQ(view->CloseButton()->SizeDelta(), engine::Vec2(128, 128));
    EXPECT_EQ(view->AppNameText()->GetText(), "Tile Tides");
    EXPECT_EQ(view->PlayButton()->GetColor(), Color::Hex(0xFF2040));

    view->ShowIntersitial();
    Frames(1);
    ASSERT_TRUE(view->IsSwitchedOn());
    EXPECT_TRUE(Visible(*view->Group()));
    Tap(CentreOf(*view->FindInChildren<CrossInvisibleGraphic>()));
    EXPECT_EQ(Opened(), "https://example.com/store/android/tile-tides");
    EXPECT_TRUE(view->IsSwitchedOn()) << "the card stays open";
    // Clears the link of the first tap; otherwise the check after the second tap would pass even
    // if the play button did nothing.
    KQ::Platform::LinkOpener::Reset();
    Tap(CentreOf(*view->PlayButton()));
    EXPECT_EQ(Opened(), "https://example.com/store/android/tile-tides");
}

TEST_F(CrossIntersitialTest, CloseStopsThePulseAndShowingAgainRestartsItFromScaleOne) {
    view->BindResources(Inter(), true);
    ASSERT_TRUE(view->IsSwitchedOn());
    // The pulse shrinks the button from 1 to no less than 0.95. At 0.3 seconds it must have
    // visibly shrunk, and at 0.7 seconds it must be larger again, which shows that it swings back.
    RunFor(0.3f);
    const float mid = view->PlayButton()->LocalScale().x;
    EXPECT_LT(mid, 0.99f);
    EXPECT_GE(mid, 0.95f);
    RunFor(0.4f);  // the way back of the yoyo
    EXPECT_GT(view->PlayButton()->LocalScale().x, mid);

    Tap(CentreOf(*view->CloseButton()));
    EXPECT_FALSE(view->IsSwitchedOn());
    EXPECT_TRUE(Hidden(*view->Group()));
    // Which scale the close leaves behind is not laid down here, just that it no longer changes.
    const float closedAt = view->PlayButton()->LocalScale().x;
    RunFor(0.3f);
    EXPECT_EQ(view->PlayButton()->LocalScale().x, closedAt) << "the pulse stopped";
    EXPECT_FALSE(engine::Tweens::IsTweening(view->PlayButton()));

    view->ShowIntersitial();
    // The pulse has to begin at exactly 1; starting from the scale the close left would make the
    // button smaller than designed.
    EXPECT_EQ(view->PlayButton()->LocalScale().x, 1.f);
    RunFor(0.2f);
    EXPECT_LT(view->PlayButton()->LocalScale().x, 1.f);
}

TEST(CrossPromoColour, AColourCodeIsTrimmedAndCheckedAndABadOneGivesNothing) {
    // The hash is required, and 3, 4, 6 or 8 hex digits may follow. Short forms double each digit:
    // 0F0 becomes 00, FF, 00, and FF20 is read as red FF, green FF, blue 22 and alpha 00, which is
    // where 34 / 255 and the zero come from. In the eight-digit form the last pair is alpha, so 80
    // gives 128 / 255.
    const struct {
        const char* code;
        bool parses;
        Color c;
    } cases[] = {
        {"#FF2040", true, Color::Hex(0xFF2040)},
        {"#3399ff", true, Color::Hex(0x3399FF)},
        {"  #00FF00\r\n", true, Color::Hex(0x00FF00)},
        {"#0F0", true, Color::Hex(0x00FF00)},
        {"#FF204080", true, Color::Hex(0xFF2040, 128 / 255.f)},
        {"#", false, {}},
        {"", false, {}},
        {"FF2040", false, {}},
        {"#FF20", true, Color(1, 1, 34 / 255.f, 0)},
        {"#FF204", false, {}},
        {"#GG2040", false, {}},
        {"##FF2040", false, {}},
        {"#FF 2040", false, {}},
        {"#FF2040FF00", false, {}},
    };
    for (const auto& c : cases) {
        const auto got = ParseHtmlColor(c.code);
        EXPECT_EQ(got.has_value(), c.parses) << "\"" << c.code << "\"";
        // The result is read when there is one, so a code that wrongly fails to parse is reported
        // by the check above instead of dereferencing nothing.
        if (got && c.parses) {
            EXPECT_EQ(*got, c.c) << "\"" << c.code << "\"";
        }
    }
}

TEST_F(CrossIntersitialTest, ABadColourFileKeepsTheDesignedColour) {
    // The record's code must come without a hash, so #FF2040 counts as bad here although
    // ParseHtmlColor on its own accepts it.
    for (const char* bad : {"not a colour\n", "#FF2040", "FF20 40", "\x01\x02"}) {
        auto m = Inter();
        m->playColorCode = bad;
        // Puts the button back to a known colour on each pass, so the check afterwards tells what
        // this bind did and not what an earlier one left.
        view->PlayButton()->SetColor(kDesignedPlayColor);
        view->BindResources(m, false);
        EXPECT_EQ(view->PlayButton()->GetColor(), kDesignedPlayColor) << "\"" << bad << "\"";
    }
    auto m = Inter();
    m->playColorCode = " FF2040\r\n";  // as a file saved on another system may read
    view->BindResources(m, false);
    EXPECT_EQ(view->PlayButton()->GetColor(), Color::Hex(0xFF2040));
}

// ---- the full-screen video ----

class CrossVideoTest : public KQ::Test::CrossPromoViewTest {
  protected:
    void SetUp() override {
        CrossPromoViewTest::SetUp();
        // The shared state is made by its member initialiser before SetUp runs, so the factory
        // captures a live object.
        view = Root().AddChild<CrossVideo>("CrossVideo", PlayerOn(video));
    }
    std::shared_ptr<KQ::Test::FakeVideo> video = std::make_shared<KQ::Test::FakeVideo>();
    CrossVideo* view = nullptr;
};

TEST_F(CrossVideoTest, PlayVideoWithoutWaitingOnAnUnpreparedPlayerLeavesTheViewHidden) {
    view->BindResources(Video(), false);
    EXPECT_EQ(video->source, "/data/crossVideo.mp4");
    // With false the coroutine looks once and gives up. It has already ended when StartCo returns,
    // without a frame having run.
    auto h = view->StartCo(view->PlayVideo(false));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(view->IsActive());
    EXPECT_TRUE(Hidden(*view->Group()));
    EXPECT_FALSE(video->playing);
}

TEST_F(CrossVideoTest, PlayVideoWaitsForTheFirstFrameThenShowsAndPlays) {
    engine::LogCapture log;
    view->BindResources(Video(), true);
    // Long enough for at least three looks at the unprepared player, each of which logs a line.
    // The 0.11 seconds after prepared is set are then enough for the next look to find it ready.
    RunFor(0.35f);
    EXPECT_FALSE(view->IsActive());
    EXPECT_GE(log.Count("IS PREARED: false"), 3);
    video->prepared = true;
    RunFor(0.11f);
    ASSERT_TRUE(view->IsActive());
    EXPECT_TRUE(Visible(*view->Group()));
    EXPECT_TRUE(video->playing);
    EXPECT_EQ(view->Surface()->Frame(), video->frame);
    EXPECT_EQ(view->PlayButton()->GetColor(), Color::Hex(0x3399FF));
    RunFor(0.5f);
    // The fake adds up time just while it plays and its Update is called, so this fails if the
    // view starts the player but does not pass the frame time on. The bound lies a little under
    // the 0.5 seconds run.
    EXPECT_GT(video->playedSeconds, 0.4f) << "the view advances its player";
    EXPECT_TRUE(engine::Tweens::IsTweening(view->PlayButton())) << "the play button breathes";

    Tap(CentreOf(*view->Surface()));
    EXPECT_EQ(Opened(), "https://example.com/store/android/marble-garden");
    EXPECT_TRUE(log.Contains("_model.andLink: https://example.com/store/android/marble-garden"));

    Tap(CentreOf(*view->CloseButton()));
    EXPECT_FALSE(view->IsActive());
    EXPECT_FALSE(video->playing) << "closing pauses";
    EXPECT_FALSE(engine::Tweens::IsTweening(view->PlayButton()));
}

TEST_F(CrossVideoTest, TheWaitEndsWhenThePlayerFailsOrTakesTooLong) {
    view->BindResources(Video(), false);
    auto h = view->StartCo(view->PlayVideo(true));
    RunFor(0.3f);
    EXPECT_TRUE(h.IsRunning());
    // The failure is set in the middle of a running wait and is noticed at a later look, not at
    // once, so 0.15 seconds are allowed for it.
    video->failed = true;
    RunFor(0.15f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(view->IsActive());

    video->failed = false;  // a player that neither prepares nor fails
    h = view->StartCo(view->PlayVideo(true));
    // Stops one second short of the limit, where the wait must still be alive. The 1.5 seconds
    // that follow end half a second past it, where it must be over.
    RunFor(CrossVideo::kMaxPrepareSeconds - 1);
    EXPECT_TRUE(h.IsRunning());
    RunFor(1.5f);
    EXPECT_FALSE(h.IsRunning());
    // The video becomes ready after the wait has ended. A coroutine still looking in the
    // background would show the view now.
    video->prepared = true;
    Frames(2);
    EXPECT_FALSE(view->IsActive()) << "a wait that gave up shows nothing later";
}

TEST_F(CrossVideoTest, ReleaseStopsThePlayerBeforeItsPictureGoes) {
    view->BindResources(Video(), false);
    video->prepared = true;
    view->StartCo(view->PlayVideo(false));
    ASSERT_TRUE(view->IsActive());
    bool frameShownAtClose = false;
    // Looks at the surface from inside the player's Close. The fake calls this before it drops its
    // frame, so the flag tells whether the view still held the picture at that moment. Clearing
    // the surface first would leave the flag false.
    video->onClose = [&] { frameShownAtClose = view->Surface()->Frame() != nullptr; };
    view->ReleaseResources();
    EXPECT_TRUE(video->closed);
    EXPECT_TRUE(frameShownAtClose) << "the player stops while its picture is still drawn";
    EXPECT_EQ(view->Surface()->Frame(), nullptr);
    EXPECT_FALSE(view->IsActive());
    EXPECT_EQ(view->Model(), nullptr);
    // Asking to wait makes no difference after a release: the coroutine ends at once instead of
    // looking until the time limit.
    auto h = view->StartCo(view->PlayVideo(true));
    EXPECT_FALSE(h.IsRunning()) << "nothing to play once released";
    view->OnPressedCrossVideo();
    EXPECT_EQ(Opened(), "");
}

// ---- the video banner ----

class BannerVideoTest : public KQ::Test::CrossPromoViewTest {
  protected:
    void SetUp() override {
        CrossPromoViewTest::SetUp();
        view = Root().AddChild<BannerVideo>("BannerVideo", PlayerOn(video));
    }
    std::shared_ptr<KQ::Test::FakeVideo> video = std::make_shared<KQ::Test::FakeVideo>();
    BannerVideo* view = nullptr;
};

TEST_F(BannerVideoTest, ItPollsEverySecondThenPlaysAndATapOpensTheLink) {
    engine::LogCapture log;
    auto rec = BannerVideoRecord();
    rec->appName.clear();  // the name is not needed
    view->BindResources(rec, true);
    // The looks come at 0 and 1 seconds, hence two log lines after 1.5. The video is ready from
    // then on, but at 1.9 seconds no new look has been due; the one at 2 seconds shows the banner,
    // which the check at 2.1 seconds sees.
    RunFor(1.5f);
    EXPECT_EQ(log.Count("IS PREARED: false"), 2);
    video->prepared = true;
    RunFor(0.4f);
    EXPECT_FALSE(view->IsShown()) << "the next look is a second after the last";
    RunFor(0.2f);
    ASSERT_TRUE(view->IsShown());
    EXPECT_TRUE(video->playing);
    Tap(CentreOf(*view->TapArea()));
    EXPECT_EQ(Opened(), "https://example.com/store/android/lantern-lane");

    view->HideAndPauseVideo();
    EXPECT_FALSE(view->IsShown());
    EXPECT_FALSE(video->playing);
    // The hide paused the player but did not close it, so it is still prepared and the call
    // finishes without waiting a second.
    auto h = view->StartCo(view->PlayVideo(true));
    EXPECT_TRUE(view->IsShown()) << "prepared: shown at once";
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(BannerVideoTest, HidingWhileItWaitsKeepsItHiddenAndReleaseClosesThePlayer) {
    view->BindResources(BannerVideoRecord(), true);
    RunFor(0.5f);
    // Hides between the looks at 0 and 1 seconds, while the coroutine is asleep. The video then
    // turns ready and the 2 seconds that follow cover further looks, so the wait itself has to be
    // given up; switching the view off would not be enough.
    view->HideAndPauseVideo();
    video->prepared = true;
    RunFor(2);
    EXPECT_FALSE(view->IsShown()) << "the wait from before the hide gave up";
    view->ReleaseResources();
    EXPECT_TRUE(video->closed);
    EXPECT_EQ(view->Model(), nullptr);
}

// ---- the sliding banner ----

class CrossBannerTest : public KQ::Test::CrossPromoViewTest {
  protected:
    void SetUp() override {
        CrossPromoViewTest::SetUp();
        view = Root().AddChild<CrossBanner>();
        // The resting place is set before any SetPrePosition, because later shows go back to it.
        view->SetAnchoredPosition({0, -700});
        auto m = std::make_shared<BannerModel>();
        m->appIcon = Picture(160, 160, Color::Hex(0xFFAA00));
        m->bannerBg = Picture(960, 200, Color::Hex(0x334488));
        m->andLink = "https://example.com/store/android/lantern-lane";
        m->iosLink = "https://example.com/store/ios/lantern-lane";
        model = m;
    }
    float IconY() const { return view->AppIcon()->LocalPosition().y; }
    CrossBanner* view = nullptr;
    std::shared_ptr<BannerModel> model;
};

TEST_F(CrossBannerTest, ItSlidesInFromTheLeftThenTheIconHopsEveryFewSeconds) {
    view->ShowBanner();  // no record: nothing
    view->BindResources(model);
    // Background and icon take the pixel sizes of the pictures in the record, 960 by 200 and 160
    // by 160. The slide depends on this, as it starts one background width to the left.
    EXPECT_EQ(view->Background()->SizeDelta(), engine::Vec2(960, 200));
    EXPECT_EQ(view->AppIcon()->SizeDelta(), engine::Vec2(160, 160));
    view->SetPrePosition();
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(view->AppIcon()->LocalPosition().x, 92);
    view->StartCo(view->ShowBanner());
    // The start is set as soon as the coroutine begins, before a frame is run: x is 0 minus the
    // width of 960, and y stays at the resting height. Otherwise the banner would flash at its
    // final place first.
    EXPECT_EQ(view->AnchoredPosition(), engine::Vec2(-960, -700));
    RunFor(0.2f);
    EXPECT_GT(view->AnchoredPosition().x, -960);
    EXPECT_LT(view->AnchoredPosition().x, 0);
    // Brings the time to 0.42 seconds, by which the slide has ended exactly at the resting place
    // and the icon's animation has begun.
    RunFor(0.22f);
    EXPECT_EQ(view->AnchoredPosition(), engine::Vec2(0, -700));
    EXPECT_TRUE(view->IconAnimating());
    // At about 0.72 seconds the icon is near the top of its hop, 110 above its base, and by 1.47
    // it has landed. It still rests at 5.97 seconds, and by 6.77 the pause is over and it is
    // rising again.
    RunFor(0.3f);
    EXPECT_NEAR(IconY(), 110, 1);
    RunFor(0.75f);
    EXPECT_NEAR(IconY(), 0, 0.01);
    RunFor(4.5f);
    EXPECT_NEAR(IconY(), 0, 0.01) << "a pause of five seconds";
    RunFor(0.8f);
    EXPECT_GT(IconY(), 20) << "the next hop";

    Tap(CentreOf(*view->Background()));
    EXPECT_EQ(Opened(), "https://example.com/store/android/lantern-lane");

    // Switched off in the middle of a hop, so the icon has to be put back to 0 and not left
    // hanging where it was.
    view->SetActive(false);
    EXPECT_EQ(IconY(), 0);
    EXPECT_FALSE(view->IconAnimating());

    // the second show starts where the first did
    view->SetPrePosition();
    EXPECT_EQ(view->AnchoredPosition(), engine::Vec2(0, -700));
    // Moved elsewhere on purpose: SetPrePosition has to return to the remembered place, not adopt
    // the current one as the new rest.
    view->SetAnchoredPosition({123, 45});
    view->SetPrePosition();
    EXPECT_EQ(view->AnchoredPosition(), engine::Vec2(0, -700));
}

// ---- the dump ----

TEST_F(CrossIntersitialTest, TheDumpTellsWhatTheViewsShowAndTheLinkATapOpened) {
    // Before a record is bound the view is already listed, as not shown, and its name is null
    // rather than an empty string.
    auto json = engine::StateDump::Build();
    EXPECT_EQ(json["promo"]["views"]["inter"]["shown"], false);
    EXPECT_TRUE(json["promo"]["views"]["inter"]["appName"].is_null());
    view->BindResources(Inter(), true);
    view->OnPressedInter();
    // The dump is a snapshot, so it is built again after the bind and the press. The reference
    // taken below points into it and would not survive another assignment to json.
    json = engine::StateDump::Build();
    const auto& inter = json["promo"]["views"]["inter"];
    EXPECT_EQ(inter["shown"], true);
    EXPECT_EQ(inter["appName"], "Tile Tides");
    EXPECT_EQ(inter["link"], "https://example.com/store/android/tile-tides");
    EXPECT_EQ(json["promo"]["views"]["lastOpenedLink"], "https://example.com/store/android/tile-tides");
}

}  // namespace
