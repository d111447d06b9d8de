/*
 * Sets a button's label and its optional number label, and checks that a missing number label is
 * tolerated.
 */
#include "ui/UiTestFixture.h"
#include "ui/base/ButtonWithText.h"

namespace {

class ButtonWithTextTest : public KQ::Test::UiTest {};

TEST_F(ButtonWithTextTest, NumberLabelShowsTheNumberOrFree) {
    auto* b = engine::Engine::Get().Root().AddChild<KQ::Base::ButtonWithText>();
    b->buttonText = b->AddChild<engine::Text>("Label");
    b->InitButtonText("Revive", 7);  // no number label: only the text
    EXPECT_EQ(b->buttonText->GetText(), "Revive");

    b->numberText = b->AddChild<engine::Text>("Number");
    // Zero alone turns into a word; a negative amount is printed as it is.
    const std::pair<int, const char*> cases[] = {{0, "FREE"}, {250, "250"}, {-5, "-5"}};
    for (auto [n, shown] : cases) {
        b->InitButtonText("Change", n);
        EXPECT_EQ(b->buttonText->GetText(), "Change");
        EXPECT_EQ(b->numberText->GetText(), shown);
    }
    // Without a number the call leaves the number label alone, so it still shows -5 from the last
    // case.
    b->InitButtonText("Only");
    EXPECT_EQ(b->buttonText->GetText(), "Only");
    EXPECT_EQ(b->numberText->GetText(), "-5");
}

}  // namespace
