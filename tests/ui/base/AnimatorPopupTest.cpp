/*
 * Shows and hides a popup that plays its entrance through an animation player child, and checks
 * which state runs and when the player is on. The fixture's two states have empty tween lists, so
 * only their lengths, 0.5 s and 2 s, matter to the timing.
 */
#include "ui/UiTestFixture.h"
#include "ui/base/AnimatorPopup.h"

namespace {

using KQ::Base::AnimatorPopup;

class AnimatorPopupTest : public KQ::Test::UiNodeTest<AnimatorPopup> {
  protected:
    AnimatorPopupTest() : UiNodeTest("Popup") {}
    void SetUp() override {
        UiNodeTest::SetUp();
        auto* anim = subject->AddChild<engine::AnimationPlayer>("Animator", subject);
        anim->AddState("In", 0.5f, [](engine::Node&, std::vector<engine::Tween>&) {});
        anim->AddState("Other", 2.f, [](engine::Node&, std::vector<engine::Tween>&) {});
        subject->PreInit();
    }
};

TEST_F(AnimatorPopupTest, ShowPlaysTheEntranceAndWaitsItsLength) {
    ASSERT_NE(subject->popupAnimator, nullptr);
    // Turned off first, so finding it on below proves that the show did it.
    subject->popupAnimator->SetEnabled(false);
    const double start = Now();
    auto h = subject->StartCo(subject->ShowPopup(false), "Show");
    EXPECT_TRUE(subject->popupAnimator->Enabled());
    EXPECT_EQ(subject->popupAnimator->CurrentState(), "In");
    EXPECT_TRUE(subject->isShown());  // the base show has no animation
    while (h.IsRunning() && Now() - start < 3) Frames(1);
    const double took = Now() - start;
    EXPECT_GE(took, 0.5 + kDt);  // one frame, then the state's length
    EXPECT_LE(took, 0.5 + 3 * kDt);
    EXPECT_FALSE(subject->popupAnimator->Enabled());
}

TEST_F(AnimatorPopupTest, ShowUsesTheConfiguredStateAndHideDisablesThePlayer) {
    subject->_animationIn = "Other";
    auto h = subject->StartCo(subject->ShowPopup(false), "Show");
    EXPECT_EQ(subject->popupAnimator->CurrentState(), "Other");
    // One second is past the 0.5 s of In but short of the 2 s of Other, so a show still running
    // here must be waiting for the configured state.
    RunFor(1.f);
    EXPECT_TRUE(h.IsRunning());
    subject->StopCo(h);
    subject->Init();
    subject->StartCo(subject->HidePopup(false), "Hide");
    EXPECT_FALSE(subject->popupAnimator->Enabled());
    EXPECT_FALSE(subject->isInit);
    EXPECT_FLOAT_EQ(subject->group->alpha, 0);
}

}  // namespace
