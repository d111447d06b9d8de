// The first-toy gift on the real popup manager and user record: the picture takes a tap only
// after the entrance, gives its toy once, fills it for free and closes; nothing else closes it.
#include <string>
#include <vector>

#include "sdb/SdbInstance.h"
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

// A damaged or imported record with no free cell: the gift goes into a cell made for it at the
// end, the popup closes as usual and the lesson is marked played, so the title is free again.
TEST_F(GetNewToyPopupTest, WithoutAFreeCellTheGiftGoesIntoACellMadeForIt) {
    const std::vector<KQ::ToyData> before = {{KQ::ToyData::kNoToy, KQ::CellType::Empty},
                                             {KQ::ToyData::kNoToy, KQ::CellType::Empty}};
    Cells() = before;
    Open();
    UntilShowDone();
    Press(*Gift(), "NewToyPicture");
    for (int f = 0; f < 600 && !mgr->PopupStack().empty(); ++f) Frames(1);
    EXPECT_TRUE(mgr->PopupStack().empty()) << "the popup holds the title";
    ASSERT_EQ(Cells().size(), 4u);
    EXPECT_EQ(Cells()[0].cellType, KQ::CellType::Addable) << "the first shut cell opens, as after any gift";
    EXPECT_EQ(Cells()[1].cellType, KQ::CellType::Empty);
    EXPECT_EQ(Cells()[2].toyIdx, 0);
    EXPECT_EQ(Cells()[2].cellType, KQ::CellType::ToyDone);
    EXPECT_EQ(Cells()[2].curBlockCount, Cells()[2].blockCountMax);
    EXPECT_EQ(Cells()[3].cellType, KQ::CellType::Empty);
    EXPECT_TRUE(User().isPlayedCollectionTuto->val);
    ASSERT_EQ(store->userStores.size(), 1u);
    EXPECT_EQ(StoredUser()["toyIdList"][2]["toyIdx"], 0);
}

// With nothing to give (a toy table without toys) the popup closes instead of holding the title,
// and the next arrival may offer the gift again.
TEST_F(GetNewToyPopupTest, AGiftThatCannotBeGivenClosesThePopup) {
    Open();
    UntilShowDone();
    KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get()->toyCollectionDataArray.clear();
    Press(*Gift(), "NewToyPicture");
    RunFor(1.f);
    EXPECT_TRUE(mgr->PopupStack().empty());
    EXPECT_TRUE(store->userStores.empty());
    EXPECT_FALSE(Gift()->IsGetOnce()) << "nothing was received";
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
