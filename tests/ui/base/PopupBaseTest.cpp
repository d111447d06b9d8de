/*
 * Takes a popup through its show and hide animations and checks scale, alpha, input and the shown
 * and showing flags on the way. The fixture prepares a hidden popup and starts its routines on the
 * popup itself, so whatever comes before the first wait has happened when Show or Hide returns.
 * Types without an animation are therefore finished at once, while the scaling ones need frames.
 * Later tests cover a cut tween, unknown types and a popup destroyed while another object waits
 * for it.
 */
#include "engine/Tween.h"
#include "ui/UiTestFixture.h"
#include "ui/base/PopupBase.h"

namespace {

using KQ::Base::PopupBase;
using KQ::Base::PopupHideType;
using KQ::Base::PopupShowType;

class CountingPopup : public PopupBase {
  public:
    using PopupBase::PopupBase;
    // Counts after the base has released, so the hide tests can tell whether a hide released the
    // popup.
    void Release() override {
        PopupBase::Release();
        ++releases;
    }
    int releases = 0;
};

class PopupBaseTest : public KQ::Test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto& root = engine::Engine::Get().Root();
        popup = root.AddChild<CountingPopup>("Popup");
        // Added after the popup, which therefore starts at index 0; index 1 later shows that it
        // was moved to the front.
        root.AddChild<engine::Node>("Sibling");
        popup->PreInit();
    }
    engine::CoHandle Show() { return popup->StartCo(popup->ShowPopup(false), "Show"); }
    engine::CoHandle Hide(bool ignoreRelease) {
        return popup->StartCo(popup->HidePopup(ignoreRelease), "Hide");
    }
    CountingPopup* popup = nullptr;
};

TEST_F(PopupBaseTest, PreInitLeavesItHiddenAndActive) {
    // Switched off by hand so that the second PreInit has to switch it on again.
    popup->SetActive(false);
    popup->PreInit();
    EXPECT_TRUE(popup->ActiveSelf());
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FLOAT_EQ(popup->group->alpha, 0);
    EXPECT_FALSE(popup->group->blocksPointer);
}

TEST_F(PopupBaseTest, ScaleUpGrowsFromZeroToExactlyOne) {
    popup->popupShowType = PopupShowType::ScaleUp;
    auto h = Show();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_FALSE(popup->isShown());
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 0);
    EXPECT_EQ(popup->SiblingIndex(), 1);  // moved to the front
    EXPECT_FLOAT_EQ(popup->group->alpha, 1);
    RunFor(0.2f);
    EXPECT_GT(popup->LocalScale().x, 0.5f);
    EXPECT_TRUE(h.IsRunning());
    RunFor(0.15f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(popup->LocalScale(), engine::Vec3::One());
    EXPECT_TRUE(popup->isShown());
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(PopupBaseTest, ScaleUpCutShortStillEndsAtOne) {
    popup->popupShowType = PopupShowType::ScaleUp;
    auto h = Show();
    RunFor(0.1f);
    // Killing the tween leaves the scale part way. The show must still notice the end and set the
    // scale to exactly one, or the popup would stay small.
    engine::Tweens::KillAll(popup);
    Frames(1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(popup->LocalScale(), engine::Vec3::One());
    EXPECT_TRUE(popup->isShown());
}

TEST_F(PopupBaseTest, CommonPunchEndsAtOne) {
    popup->popupShowType = PopupShowType::Common;
    // An odd starting scale shows that the punch ends at one whatever the popup had before.
    popup->SetLocalScale({0.3f, 0.3f, 0.3f});
    auto h = Show();
    RunFor(0.1f);
    EXPECT_NE(popup->LocalScale(), engine::Vec3::One());
    RunFor(0.25f);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(popup->LocalScale(), engine::Vec3::One());
}

TEST_F(PopupBaseTest, NoneShowsAtOnce) {
    auto h = Show();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(popup->isShown());
    EXPECT_TRUE(popup->group->interactable);
}

struct HideCase {
    PopupHideType type;
    bool ignoreRelease;
    bool hiddenAtOnce;
};

TEST_F(PopupBaseTest, HideByTypeAndRelease) {
    const HideCase cases[] = {
        {PopupHideType::None, false, true},       {PopupHideType::Common, false, true},
        {PopupHideType::ScaleDown, false, false}, {PopupHideType::ScaleDown, true, false},
        {PopupHideType::None, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.ignoreRelease);
        popup->popupHideType = c.type;
        // A hide that released the popup in the round before cleared isInit, so each round sets it
        // again.
        popup->Init();
        Show();
        ASSERT_TRUE(popup->isShown());
        const int before = popup->releases;
        auto h = Hide(c.ignoreRelease);
        EXPECT_FALSE(popup->isShown());
        // Release happens during the Hide call, even for ScaleDown, whose animation is still
        // running at this point.
        EXPECT_EQ(popup->releases - before, c.ignoreRelease ? 0 : 1);
        EXPECT_EQ(popup->isInit, c.ignoreRelease);
        EXPECT_EQ(h.IsRunning(), !c.hiddenAtOnce);
        // ScaleDown keeps the popup visible while it shrinks; alpha drops to 0 only when the
        // routine ends.
        EXPECT_FLOAT_EQ(popup->group->alpha, c.hiddenAtOnce ? 0.f : 1.f);
        RunFor(0.25f);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_FLOAT_EQ(popup->group->alpha, 0);
        EXPECT_FALSE(popup->group->interactable);
        if (c.type == PopupHideType::ScaleDown) {
            EXPECT_FLOAT_EQ(popup->LocalScale().x, 0);
        }
    }
}

TEST_F(PopupBaseTest, HidingWithIgnoredGroupSettingKeepsInput) {
    popup->ignoreCanvasGroupSetting = true;
    popup->group->interactable = popup->group->blocksPointer = true;
    Show();
    Hide(false);
    EXPECT_FLOAT_EQ(popup->group->alpha, 0);
    EXPECT_TRUE(popup->group->interactable);
    EXPECT_TRUE(popup->group->blocksPointer);
}

TEST_F(PopupBaseTest, UnknownAnimationTypesFail) {
    popup->popupShowType = static_cast<PopupShowType>(7);
    // The bad type is met before the first wait, so the error comes straight out of StartCo.
    EXPECT_THROW(Show(), engine::RoutineError);
    EXPECT_FALSE(popup->isShown());
    EXPECT_TRUE(popup->IsShowing());  // stays as it was when it failed

    popup->popupHideType = static_cast<PopupHideType>(9);
    // Set by hand so that a hide which failed too late, after hiding the group, would be noticed.
    popup->group->alpha = 1;
    EXPECT_THROW(Hide(true), engine::RoutineError);
    EXPECT_FLOAT_EQ(popup->group->alpha, 1);
}

engine::Routine WaitForTheShow(PopupBase* popup, bool* after) {
    co_await popup->ShowPopup(false);
    *after = true;
}

// The popup manager waits for a popup's show under its own host; the popup may go meanwhile.
TEST_F(PopupBaseTest, AShowWaitedForByAnotherHostEndsWhenThePopupGoes) {
    auto* manager = engine::Engine::Get().Root().AddChild<KQ::Base::KQObject>("Manager");
    popup->popupShowType = PopupShowType::ScaleUp;
    bool after = false;
    // The show is waited for in two ways: nested inside another routine, and started directly on
    // the manager. Destroying the popup must end both, and the outer routine must not go on past
    // its co_await, which is why after stays false.
    auto waiter = manager->StartCo(WaitForTheShow(popup, &after), "Waiter");
    auto direct = manager->StartCo(popup->ShowPopup(false), "Direct");
    RunFor(0.1f);
    popup->Destroy();
    RunFor(0.5f);
    EXPECT_FALSE(waiter.IsRunning());
    EXPECT_FALSE(direct.IsRunning());
    EXPECT_FALSE(after);
}

}  // namespace
