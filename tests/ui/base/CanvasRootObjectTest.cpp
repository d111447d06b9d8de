/*
 * Switches a canvas group on and off and checks its alpha and its two input flags, at once and
 * with a fade. Given a fade time, only alpha moves gradually; the input flags change at the call.
 */
#include "ui/UiTestFixture.h"
#include "ui/base/CanvasRootObject.h"

namespace {

using KQ::Base::CanvasRootObject;

class CanvasRootObjectTest : public KQ::Test::UiNodeTest<CanvasRootObject> {
  protected:
    CanvasRootObjectTest() : UiNodeTest("View") {}
};

struct GroupCase {
    bool enable, ignore;
    float alpha;
    bool input;  // interactable and blocks-pointer
};

TEST_F(CanvasRootObjectTest, SetActiveCanvasGroupAtOnce) {
    const GroupCase cases[] = {
        {true, false, 1, true},
        {false, false, 0, false},
        {false, true, 0, true},  // ignoreCanvasGroupSetting: hidden but still takes input
    };
    for (const auto& c : cases) {
        // The group starts opposite to an ordinary result, so a match afterwards was written by
        // the call. In the ignore case input starts on and has to stay on.
        subject->group->interactable = subject->group->blocksPointer = !c.enable;
        subject->group->alpha = c.enable ? 0.f : 1.f;
        if (c.ignore) subject->group->interactable = subject->group->blocksPointer = true;
        subject->ignoreCanvasGroupSetting = c.ignore;
        subject->SetActiveCanvasGroup(c.enable, 0);
        EXPECT_FLOAT_EQ(subject->group->alpha, c.alpha) << c.enable << c.ignore;
        EXPECT_EQ(subject->group->interactable, c.input) << c.enable << c.ignore;
        EXPECT_EQ(subject->group->blocksPointer, c.input) << c.enable << c.ignore;
    }
}

TEST_F(CanvasRootObjectTest, FadeMovesAlphaButInputSwitchesAtOnce) {
    subject->SetActiveCanvasGroup(false, 0);
    subject->SetActiveCanvasGroup(true, 0.5f);
    EXPECT_TRUE(subject->group->interactable);
    EXPECT_TRUE(subject->group->blocksPointer);
    RunFor(0.25f);
    EXPECT_GT(subject->group->alpha, 0.1f);
    EXPECT_LT(subject->group->alpha, 0.9f);
    // a new call cancels the running fade
    subject->SetActiveCanvasGroup(false, 0);
    // The fade had about 0.25 s left. Waiting 0.5 s would let it bring alpha back up if it were
    // still alive.
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(subject->group->alpha, 0);
}

}  // namespace
