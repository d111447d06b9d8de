// The first-toy gift on the real popup manager and user record: the picture takes a tap only
// after the entrance, gives its toy once, fills it for free and closes; nothing else closes it.
#include <string>

#include "engine/Log.h"
#include "ui/toy/ToyPopupFixture.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;

class GetNewToyPopupTest : public ToyPopupTest {
  protected:
    KQ::UI::GetNewToyPopup* Gift() const { return popups.newToy; }
    void Open() {
        mgr->ShowPopup(PopupType::GetNewToyPopup, true, 0);
        RunFor(0.3f);
        ASSERT_TRUE(IsOnTop(PopupType::GetNewToyPopup));
    }
    void UntilShowDone() {
        for (int f = 0; f < 400 && !Gift()->IsShowDone(); ++f) Frames(1);
        ASSERT_TRUE(Gift()->IsShowDone());
    }
};

TEST_F(GetNewToyPopupTest, ATapAfterTheEntranceGivesTheToyOnceForFree) {
    goods->coinArea->SetCanClick(false);  // as the collection lesson leaves it
    SetBlocks(9);
    int rebuilt = 0;
    Gift()->rebuildShelf = [&] { ++rebuilt; };
    Open();
    Press(*Gift(), "NewToyPicture");  // the entrance is still playing
    Frames(2);
    EXPECT_FALSE(Gift()->IsGetOnce());
    EXPECT_TRUE(store->userStores.empty());

    UntilShowDone();
    const int fillsBefore = EffectCount("FillBlock");
    Press(*Gift(), "NewToyPicture");
    Press(*Gift(), "NewToyPicture");
    EXPECT_TRUE(Gift()->IsReceiving());
    EXPECT_EQ(store->userStores.size(), 1u) << "one store, at the tap";
    const auto stored = StoredUser();
    EXPECT_EQ(stored["toyIdList"][0]["cellType"], static_cast<int>(KQ::CellType::ToyDone));
    EXPECT_EQ(stored["toyIdList"][0]["curBlockCount"], 20);

    // the fills come one by one, 0.2 s apart, on the popup's own count
    EXPECT_EQ(Gift()->ShownCount(), 5);
    RunFor(0.2f);
    EXPECT_EQ(Gift()->ShownCount(), 10);
    for (int f = 0; f < 600 && IsOnTop(PopupType::GetNewToyPopup); ++f) Frames(1);
    EXPECT_TRUE(mgr->PopupStack().empty()) << "it closes itself";
    RunFor(0.5f);
    EXPECT_EQ(EffectCount("FillBlock") - fillsBefore, 4) << "one sound per piece";
    EXPECT_EQ(EffectCount("ShapeUnlock"), 1);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(store->userStores.size(), 1u);
    EXPECT_EQ(Blocks(), 9) << "the gift spends no blocks";
    EXPECT_EQ(Cells()[0].curBlockCount, Cells()[0].blockCountMax);
    EXPECT_TRUE(User().isPlayedCollectionTuto->val);
    EXPECT_TRUE(goods->coinArea->CanClick()) << "the coin counter takes taps again";

    // once per launch: a second opening gives nothing more
    Open();
    UntilShowDone();
    Gift()->OnPressedDuckItem();
    EXPECT_FALSE(Gift()->IsReceiving());
    EXPECT_EQ(store->userStores.size(), 1u);
}

TEST_F(GetNewToyPopupTest, TheBackKeyAndTheBackdropLeaveItOpen) {
    Open();
    UntilShowDone();
    mgr->OnPressedBackKey();
    RunFor(0.5f);
    EXPECT_TRUE(IsOnTop(PopupType::GetNewToyPopup));
    Tap({20, 20});  // the backdrop, far from the panel
    RunFor(0.5f);
    EXPECT_TRUE(IsOnTop(PopupType::GetNewToyPopup));
}

TEST_F(GetNewToyPopupTest, WithoutAFreeCellNothingIsGivenAndItStaysOpen) {
    for (auto& c : Cells()) c.cellType = KQ::CellType::Empty;
    engine::LogCapture log;
    Open();
    UntilShowDone();
    Gift()->OnPressedDuckItem();
    RunFor(3.f);
    EXPECT_TRUE(log.Contains("NEED ADDABLE"));
    EXPECT_TRUE(store->userStores.empty());
    EXPECT_TRUE(IsOnTop(PopupType::GetNewToyPopup));
    Gift()->OnPressedDuckItem();
    EXPECT_FALSE(Gift()->IsReceiving()) << "it cannot give the toy again in this launch";
}

TEST_F(GetNewToyPopupTest, GoingMidGiftStopsItsRoutineFirst) {
    Open();
    UntilShowDone();
    Gift()->OnPressedDuckItem();
    RunFor(1.1f);  // in the bounce
    ASSERT_TRUE(Gift()->IsReceiving());
    Gift()->Destroy();
    RunFor(2.f);
    EXPECT_EQ(FindNamed(Root(), "GetNewToyPopup"), nullptr);
}

}  // namespace
}  // namespace KQ::Test
