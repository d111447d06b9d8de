// The collection lesson: the coin counter takes no taps while it shows, its steps come in one
// after another, and its close button stays invisible until the end, then grows in.
#include "ui/toy/ToyPopupFixture.h"

namespace KQ::Test {
namespace {

using KQ::UI::CollectionTutoPopup;
using KQ::UI::PopupType;

class CollectionTutoPopupTest : public ToyPopupTest {};

TEST_F(CollectionTutoPopupTest, StepsComeInTheCoinCounterRestsAndTheCloseButtonGrowsInAtTheEnd) {
    auto* tuto = popups.collectionTuto;
    mgr->ShowPopup(PopupType::CollectionTutoPopup, true, 0);
    RunFor(0.5f);
    ASSERT_TRUE(IsOnTop(PopupType::CollectionTutoPopup));
    goods->coinArea->OnPressedCoinArea();
    RunFor(0.5f);
    EXPECT_TRUE(IsOnTop(PopupType::CollectionTutoPopup)) << "the coin popup did not open";

    // sample the lesson: the number of steps shown only grows, the close button stays at 0
    ASSERT_EQ(tuto->tutoAnimator->CurrentState(), "Tuto");
    const double shown = Now() - tuto->tutoAnimator->CurrentStateTime();
    const double growAt = shown + CollectionTutoPopup::kTutoLength - 1.f;
    int steps = 0;
    while (Now() < growAt - 0.1) {
        Frames(1);
        int now = 0;
        for (auto* s : tuto->steps) now += s->Group()->alpha > 0.5f ? 1 : 0;
        EXPECT_GE(now, steps);
        steps = now;
        ASSERT_EQ(tuto->closeButtonTrs->LocalScale().x, 0.f) << "at " << Now() - shown;
    }
    EXPECT_EQ(steps, 4);
    RunFor(0.4f);
    EXPECT_GT(tuto->closeButtonTrs->LocalScale().x, 0.5f);
    RunFor(0.3f);
    EXPECT_EQ(tuto->closeButtonTrs->LocalScale().x, 1.f);
    EXPECT_FALSE(goods->coinArea->CanClick());

    Press(*tuto, "CloseButton");
    RunFor(0.5f);
    EXPECT_TRUE(mgr->PopupStack().empty());
    EXPECT_FALSE(tuto->tutoAnimator->Enabled());
}

}  // namespace
}  // namespace KQ::Test
