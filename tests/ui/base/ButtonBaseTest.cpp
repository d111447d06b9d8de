/*
 * Sends presses, moves and releases to a button and checks its pressed flag, the scale of its
 * graphic, its click sound and its click action. Sound and action are counted apart: the sound
 * from the audio log, the action by a handler the fixture adds to onClick. That lets one test
 * silence the sound and still see the action run.
 */
#include "engine/Tween.h"
#include "ui/UiTestFixture.h"
#include "ui/base/ButtonBase.h"

namespace {

using KQ::Base::ButtonBase;

class ButtonBaseTest : public KQ::Test::UiNodeTest<ButtonBase> {
  protected:
    ButtonBaseTest() : UiNodeTest("Btn") {}
    void SetUp() override {
        UiNodeTest::SetUp();
        subject->SetSizeDelta({200, 100});
        subject->SetAnchoredPosition({300, 300});
        subject->button->onClick += [this] { ++clicks; };
        Frames(1);
        on = CentreOf(*subject);
        // The button is 200 wide, so 400 to the right of its centre is well outside it.
        off = on + engine::Vec2{400, 0};
    }
    int Clicks() const { return EffectCount("ButtonClick"); }

    engine::Vec2 on, off;
    int clicks = 0;
};

enum Step { DownOn, MoveOff, MoveOn, UpHere };

struct PressCase {
    const char* name;
    std::vector<Step> steps;
    int sounds;
};

TEST_F(ButtonBaseTest, ClickSoundFollowsWhereThePointerIsReleased) {
    const PressCase cases[] = {
        {"press and release", {DownOn, UpHere}, 1},
        {"slide off and release", {DownOn, MoveOff, UpHere}, 0},
        {"slide off, back on, release", {DownOn, MoveOff, MoveOn, UpHere}, 1},
    };
    for (const auto& c : cases) {
        // The log keeps growing otherwise, and a case would count the sounds of the cases before
        // it.
        audio->ClearLog();
        // Holds the last pointer position, so that UpHere releases wherever the steps before it
        // left the pointer.
        engine::Vec2 at = on;
        for (Step s : c.steps) {
            switch (s) {
                case DownOn:
                    Down(at = on);
                    break;
                case MoveOff:
                    Move(at = off);
                    break;
                case MoveOn:
                    Move(at = on);
                    break;
                case UpHere:
                    Up(at);
                    break;
            }
        }
        EXPECT_EQ(Clicks(), c.sounds) << c.name;
        EXPECT_FALSE(subject->isPressed) << c.name;
        EXPECT_EQ(subject->graphicTrs->LocalScale(), engine::Vec3::One()) << c.name;
    }
}

TEST_F(ButtonBaseTest, PressShrinksTheGraphicUntilRelease) {
    Down(on);
    EXPECT_TRUE(subject->isPressed);
    EXPECT_FLOAT_EQ(subject->graphicTrs->LocalScale().x, 0.8f);
    EXPECT_FLOAT_EQ(subject->graphicTrs->LocalScale().y, 0.8f);
    Up(on);
    EXPECT_EQ(subject->graphicTrs->LocalScale(), engine::Vec3::One());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonBaseTest, SwitchesTurnOffSoundAndAnimation) {
    subject->isPlayButtonSound = false;
    subject->SetButtonAnimation(false);
    Down(on);
    EXPECT_TRUE(subject->isPressed);
    EXPECT_EQ(subject->graphicTrs->LocalScale(), engine::Vec3::One());
    Up(on);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(clicks, 1);  // the action still runs
}

TEST_F(ButtonBaseTest, NotInteractableIgnoresThePointer) {
    subject->button->SetInteractable(false);
    Down(on);
    EXPECT_FALSE(subject->isPressed);
    EXPECT_EQ(subject->graphicTrs->LocalScale(), engine::Vec3::One());
    Up(on);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonBaseTest, PressFinishesARunningTweenOnTheGraphic) {
    // This tween needs a full second to reach scale 2. The press comes two frames in and has to
    // end it; left running, it would write its own scale over the pressed 0.8 in the frames that
    // follow.
    engine::Tweens::Scale(subject->graphicTrs, 2.f, 1.f);
    Frames(2);
    subject->PlayButtonAni(true);
    Frames(2);
    EXPECT_FLOAT_EQ(subject->graphicTrs->LocalScale().x, 0.8f);
}

}  // namespace
