// The message toast: each kind's text, place and time, the skip, and a toast asked while one
// shows.
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "engine/StateDump.h"
#include "ui/UiTestFixture.h"
#include "ui/goods/InfoToast.h"

namespace KQ::Test {
namespace {

using KQ::UI::InfoToast;
using KQ::UI::InfoToastType;

// Puts one toast under the root for each test, starting at (0, 300). A test asks for a toast with
// ShowInfoToast, moves the frames on with RunFor or Frames, and then reads the toast's own fields
// and the dump, so the times checked are those of the frames run.
class InfoToastTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        toast = static_cast<InfoToast*>(Root().Adopt(InfoToast::Create()));
        toast->SetAnchoredPosition({0, 300});
        toast->PreInit();
        toast->Init();
    }
    static nlohmann::json DumpedToast() { return engine::StateDump::Build()["toast"]; }
    InfoToast* toast = nullptr;
};

TEST_F(InfoToastTest, EachKindShowsItsTextInItsPlaceForItsTime) {
    struct Case {
        int type;
        const char* name;
        const char* text;
        float x, y, lifeTime;
    };
    // Type 9 is none of the named kinds used here: it shows an empty text, keeps its place and
    // lasts 2 s.
    const Case cases[] = {
        {0, "EmptyItem", "No changes left in this game", 0, -120, 2},
        {1, "ItemTutorial", "Tap the piece you want to change", 0, -190, 5},
        {2, "NotEnoughBlock", "Not enough blocks", 0, 300, 1.5f},  // it stays where it is
        {9, "Unknown", "", 0, 300, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row before may have moved the toast to y -120 or -190; a kind that keeps its place
        // would otherwise start from there and fail the check for 300.
        toast->SetLocalPosition({0, 300, 0});
        toast->ShowInfoToast(static_cast<InfoToastType>(c.type));
        EXPECT_EQ(toast->descLocalize->GetText(), c.text);
        EXPECT_EQ(toast->LocalPosition().x, c.x);
        EXPECT_EQ(toast->LocalPosition().y, c.y);
        EXPECT_TRUE(toast->isShowing);
        EXPECT_EQ(DumpedToast(), c.name);
        RunFor(0.25f);
        EXPECT_EQ(toast->group->alpha, 1.f);
        // Stops 0.05 s short of the end, and the next run goes 0.05 s past it: for the 2 s kind
        // the checks fall at 1.95 s and 2.05 s.
        RunFor(c.lifeTime - 0.25f - 0.05f);
        EXPECT_TRUE(toast->isShowing);
        RunFor(0.1f);
        EXPECT_FALSE(toast->isShowing);
        EXPECT_TRUE(DumpedToast().is_null());
        // isShowing drops when the fade out begins, so the alpha and the routine need this extra
        // time to finish.
        RunFor(0.35f);
        EXPECT_EQ(toast->group->alpha, 0.f);
        EXPECT_FALSE(toast->IsRoutineRunning());
    }
}

TEST_F(InfoToastTest, ASkipEndsTheToastAtTheNextFrameEvenWhileItFadesIn) {
    // At 1 s the fade in is over; after a single frame it still runs.
    for (const float after : {1.f, kDt}) {
        SCOPED_TRACE(after);
        toast->ShowInfoToast(InfoToastType::ItemTutorial);
        RunFor(after);
        ASSERT_TRUE(toast->isShowing);
        toast->SkipToast();
        Frames(1);
        EXPECT_FALSE(toast->isShowing);
        RunFor(0.35f);
        EXPECT_EQ(toast->group->alpha, 0.f);
        EXPECT_FALSE(toast->IsRoutineRunning());
    }
    // a skip asked while nothing shows does not cut the next toast short
    toast->SkipToast();
    toast->ShowInfoToast(InfoToastType::EmptyItem);
    RunFor(1);
    EXPECT_TRUE(toast->isShowing);
}

TEST_F(InfoToastTest, AToastAskedWhileOneShowsReplacesItWithAFreshTime) {
    toast->ShowInfoToast(InfoToastType::ItemTutorial);  // 5 s at (0, -190)
    RunFor(1);
    toast->ShowInfoToast(InfoToastType::NotEnoughBlock);  // 1.5 s where it is
    EXPECT_EQ(toast->descLocalize->GetText(), "Not enough blocks");
    // The second kind has no place of its own, so it stays at the -190 set by the first.
    EXPECT_EQ(toast->LocalPosition().y, -190.f);
    EXPECT_EQ(DumpedToast(), "NotEnoughBlock");
    RunFor(1.4f);
    EXPECT_TRUE(toast->isShowing);
    RunFor(0.2f);
    EXPECT_FALSE(toast->isShowing);  // not the 4 s left of the first one
    // Runs past the 5 s of the first toast, so a routine left over from it would show up here.
    RunFor(4);
    EXPECT_FALSE(toast->isShowing);
    EXPECT_FLOAT_EQ(toast->LocalScale().x, 1.f);
}

}  // namespace
}  // namespace KQ::Test
