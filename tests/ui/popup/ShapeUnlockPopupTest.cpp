// The shape-unlock popup on the real play scene: it shows the unlocked piece with blocks of the
// tray's pool, closes itself 3.5 s after its show, never closes a popup opened above it, and
// gives the blocks back. Also writes its picture (into $BLOCKYARD_SHOTS when set).
#include <string>

#include "logic/DynamicOnBoardBlockPool.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "ui/ShotFixture.h"
#include "ui/popup/MessagePopup.h"
#include "ui/popup/ShapeUnlockPopup.h"
#include "ui/scene/PlaySceneFixture.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;

// Runs the popup over a live play scene, because its piece is built from blocks lent by the tray's
// pool. The shape's id travels through the shared InGameData, the popup manager shows the popup,
// and the tests then measure its closing time from the first frame on which it counts as shown. A
// second popup, registered under GameOverAdPopup, serves to cover it.
class ShapeUnlockPopupTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        mgr = KQ::UI::PopupManager::Instance();
        popup = KQ::UI::ShapeUnlockPopup::Register(*mgr);
        above = mgr->AddPopup<KQ::UI::MessagePopup>(PopupType::GameOverAdPopup);
        BuildScene();
        popup->shapeGene = scene->Generator();
        // The scene joined the root after the popup layer did, so the layer is moved back to the
        // end, in front of the scene.
        mgr->GetPopupLayer().SetAsLastSibling();
        OpenAndPlay();
        pool = scene->Generator()->blockPool;
    }
    /// Opens the popup for shape `id` and runs until its show animation is over.
    double ShowUnlock(int id) {
        // ShowPopup takes no shape id, so it has to be set here before the call.
        data->unlockShowShapeID = id;
        mgr->ShowPopup(PopupType::ShapeUnlockPopup, true, 0);
        // Stops at the first shown frame, so the returned time is the timer's zero point; the cap
        // of 100 frames keeps a popup that never shows from hanging the test.
        for (int f = 0; f < 100 && !popup->isShown(); ++f) Frames(1);
        EXPECT_TRUE(popup->isShown());
        return Now();
    }
    bool IsOnTop(PopupType t) const { return !mgr->PopupStack().empty() && mgr->PopupStack().back() == t; }

    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::ShapeUnlockPopup* popup = nullptr;
    KQ::UI::MessagePopup* above = nullptr;
    KQ::Logic::DynamicOnBoardBlockPool* pool = nullptr;
};

TEST_F(ShapeUnlockPopupTest, ShowsTheShapeAndClosesItself3_5sAfterItsShow) {
    // The tray's own pieces already hold blocks, so the checks compare against this count instead
    // of zero.
    const size_t lent = pool->blockList.size();
    const int sounds = EffectCount("ShapeUnlock");
    const double shown = ShowUnlock(5);
    EXPECT_EQ(EffectCount("ShapeUnlock"), sounds + 1);
    EXPECT_EQ(popup->ShownShapeID(), 5);
    const auto* shape = popup->showShape;
    EXPECT_EQ(shape->shapeID, 5);
    EXPECT_FALSE(shape->blockList.empty());
    EXPECT_EQ(pool->blockList.size(), lent + shape->blockList.size()) << "blocks of the tray's pool";
    EXPECT_FALSE(shape->isCanMove || shape->isCanDrag || shape->isCanRotate);
    for (auto* ps : popup->congParticles) EXPECT_TRUE(ps->IsAlive());

    Shots shots("blockyard-popups");
    engine::Screen::SetSize(540, 960);
    Frames(20);
    shots.Shoot("shape-unlock");
    // Full size again after the half-size picture. The frames spent on it count towards the 3.5 s,
    // since the wait below runs from the time of the show.
    engine::Screen::SetSize(1080, 1920);

    while (Now() < shown + 3.4) Frames(1);
    EXPECT_TRUE(IsOnTop(PopupType::ShapeUnlockPopup));
    // From 3.4 s to 3.6 s, which brackets the close at 3.5 s.
    RunFor(0.2f);
    EXPECT_TRUE(mgr->PopupStack().empty());
    // Leaves time for the hiding to finish before the blocks are counted.
    RunFor(0.5f);
    EXPECT_EQ(pool->blockList.size(), lent) << "the blocks went back";
}

TEST_F(ShapeUnlockPopupTest, APopupOpenedAboveItIsNotClosedByItsTimer) {
    ShowUnlock(3);
    RunFor(1.f);
    mgr->ShowPopup(PopupType::GameOverAdPopup, false, 0);
    // With the second before it this makes 7 s, twice the popup's 3.5 s, so its time has long run
    // out while it was covered.
    RunFor(6.f);
    ASSERT_EQ(mgr->PopupStack(),
              (std::vector<PopupType>{PopupType::ShapeUnlockPopup, PopupType::GameOverAdPopup}));
    mgr->PopHidePopup();
    for (int f = 0; f < 100 && !popup->isShown(); ++f) Frames(1);
    ASSERT_TRUE(popup->isShown()) << "back on top, shown again";
    // The 3.5 s count afresh from here: still open at 3.4 s, gone by 3.6 s.
    const double back = Now();
    EXPECT_EQ(popup->showShape->shapeID, 3);
    while (Now() < back + 3.4) Frames(1);
    EXPECT_TRUE(IsOnTop(PopupType::ShapeUnlockPopup));
    RunFor(0.2f);
    EXPECT_TRUE(mgr->PopupStack().empty());
}

}  // namespace
}  // namespace KQ::Test
