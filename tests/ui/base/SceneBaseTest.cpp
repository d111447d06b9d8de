/*
 * Leads a scene through showing and dismissal and checks its canvas group at each stage. ShowWill
 * makes the group visible at once and then waits a frame. DimissWill also takes a frame but leaves
 * the scene visible; only DismissDone, called after it, hides the group and turns its input off.
 */
#include "ui/UiTestFixture.h"
#include "ui/base/SceneBase.h"

namespace {

class TestScene : public KQ::Base::SceneBase {
  public:
    using SceneBase::SceneBase;
    void OnPressedBackKey() override { ++backKeys; }
    int backKeys = 0;
};

class SceneBaseTest : public KQ::Test::UiTest {};

TEST_F(SceneBaseTest, ShowAndDismissDriveTheGroup) {
    auto* scene = engine::Engine::Get().Root().AddChild<TestScene>("Scene");
    scene->PreInit();
    EXPECT_FLOAT_EQ(scene->group->alpha, 0);
    EXPECT_FALSE(scene->group->interactable);

    auto show = scene->StartCo(scene->ShowWill(), "ShowWill");
    EXPECT_FLOAT_EQ(scene->group->alpha, 1);
    EXPECT_TRUE(scene->group->blocksPointer);
    EXPECT_TRUE(show.IsRunning());  // waits a frame
    Frames(1);
    EXPECT_FALSE(show.IsRunning());

    auto dismiss = scene->StartCo(scene->DimissWill(), "DimissWill");
    EXPECT_TRUE(dismiss.IsRunning());
    EXPECT_FLOAT_EQ(scene->group->alpha, 1);
    Frames(1);
    EXPECT_FALSE(dismiss.IsRunning());
    scene->DismissDone();
    EXPECT_FLOAT_EQ(scene->group->alpha, 0);
    EXPECT_FALSE(scene->group->interactable);
}

}  // namespace
