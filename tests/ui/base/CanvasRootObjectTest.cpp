#include "ui/base/CanvasRootObject.h"

#include "ui/UiTestFixture.h"

namespace {

using KQ::Base::CanvasRootObject;

class CanvasRootObjectTest : public KQ::Test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = engine::Engine::Get().Root().AddChild<CanvasRootObject>("View");
    }
    CanvasRootObject* view = nullptr;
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
        view->group->interactable = view->group->blocksPointer = !c.enable;
        view->group->alpha = c.enable ? 0.f : 1.f;
        if (c.ignore) view->group->interactable = view->group->blocksPointer = true;
        view->ignoreCanvasGroupSetting = c.ignore;
        view->SetActiveCanvasGroup(c.enable, 0);
        EXPECT_FLOAT_EQ(view->group->alpha, c.alpha) << c.enable << c.ignore;
        EXPECT_EQ(view->group->interactable, c.input) << c.enable << c.ignore;
        EXPECT_EQ(view->group->blocksPointer, c.input) << c.enable << c.ignore;
    }
}

TEST_F(CanvasRootObjectTest, FadeMovesAlphaButInputSwitchesAtOnce) {
    view->SetActiveCanvasGroup(false, 0);
    view->SetActiveCanvasGroup(true, 0.5f);
    EXPECT_TRUE(view->group->interactable);
    EXPECT_TRUE(view->group->blocksPointer);
    RunFor(0.25f);
    EXPECT_GT(view->group->alpha, 0.1f);
    EXPECT_LT(view->group->alpha, 0.9f);
    // a new call cancels the running fade
    view->SetActiveCanvasGroup(false, 0);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(view->group->alpha, 0);
}

}  // namespace
