#include "ui/base/AnimatorPopup.h"

#include "ui/UiTestFixture.h"

namespace {

using KQ::Base::AnimatorPopup;

class AnimatorPopupTest : public KQ::Test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        popup = engine::Engine::Get().Root().AddChild<AnimatorPopup>("Popup");
        auto* anim = popup->AddChild<engine::AnimationPlayer>("Animator", popup);
        anim->AddState("In", 0.5f, [](engine::Node&, std::vector<engine::Tween>&) {});
        anim->AddState("Other", 2.f, [](engine::Node&, std::vector<engine::Tween>&) {});
        popup->PreInit();
    }
    AnimatorPopup* popup = nullptr;
};

TEST_F(AnimatorPopupTest, ShowPlaysTheEntranceAndWaitsItsLength) {
    ASSERT_NE(popup->popupAnimator, nullptr);
    popup->popupAnimator->SetEnabled(false);
    const double start = Now();
    auto h = popup->StartCo(popup->ShowPopup(false), "Show");
    EXPECT_TRUE(popup->popupAnimator->Enabled());
    EXPECT_EQ(popup->popupAnimator->CurrentState(), "In");
    EXPECT_TRUE(popup->isShown());  // the base show has no animation
    while (h.IsRunning() && Now() - start < 3) Frames(1);
    const double took = Now() - start;
    EXPECT_GE(took, 0.5 + kDt);  // one frame, then the state's length
    EXPECT_LE(took, 0.5 + 3 * kDt);
    EXPECT_FALSE(popup->popupAnimator->Enabled());
}

TEST_F(AnimatorPopupTest, ShowUsesTheConfiguredStateAndHideDisablesThePlayer) {
    popup->_animationIn = "Other";
    auto h = popup->StartCo(popup->ShowPopup(false), "Show");
    EXPECT_EQ(popup->popupAnimator->CurrentState(), "Other");
    RunFor(1.f);
    EXPECT_TRUE(h.IsRunning());
    popup->StopCo(h);
    popup->Init();
    popup->StartCo(popup->HidePopup(false), "Hide");
    EXPECT_FALSE(popup->popupAnimator->Enabled());
    EXPECT_FALSE(popup->isInit);
    EXPECT_FLOAT_EQ(popup->group->alpha, 0);
}

}  // namespace
