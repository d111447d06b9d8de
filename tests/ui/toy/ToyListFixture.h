#pragma once
// The toy list popup on the popup layer with a stand-in for the detail popup, a collection and a
// block stock set by the test, a store that keeps every user record written, and presses through
// the real input path.
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "logic/toy/GlobalValue.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"
#include "ui/UiTestFixture.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/ToyListItem.h"
#include "ui/toy/ToyListPopup.h"
#include "ui/toy/ToyPool.h"
#include "ui/toy/UserRecordStore.h"

namespace KQ::Test {

/// Opens like any popup and notes what the toy screens had set when it opened.
class DetailStandIn : public KQ::Base::PopupBase {
  public:
    explicit DetailStandIn(std::string name = "DetailStandIn") : PopupBase(std::move(name)) {
        StretchToParent();
    }
    void Init() override {
        PopupBase::Init();
        ++inits;
        // as the detail popup takes its request
        auto* g = KQ::Logic::GlobalValue::Instance();
        sawFullAnimation = g->detailRequest && g->detailRequest->isDetailFullAnimation;
        selectedCell = g->detailRequest ? g->detailRequest->cellIdx : -1;
        g->detailRequest.reset();
    }
    int inits = 0;
    bool sawFullAnimation = false;
    int selectedCell = -1;
};

class ToyListTest : public UiTest {
  protected:
    using Cells = std::vector<KQ::ToyData>;

    // Ten toys; toy i fills blockFillOnce 4 + i (toy 0: 5) and has 2 + i % 3 pieces. Two toys may
    // be opened from the start and one more for each complete toy.
    static KQ::Sdb::ToyCollectionSetting Table() {
        KQ::Sdb::ToyCollectionSetting t;
        const char* names[] = {"toy_robot", "toy_teddy_bear", "toy_rocket", "toy_dinosaur", "toy_train",
                               "toy_duck",  "toy_car",        "toy_castle", "toy_drum",     "toy_kite"};
        for (int i = 0; i < 10; ++i)
            t.toyCollectionDataArray.push_back({names[i], 2 + i % 3, i == 0 ? 5 : 4 + i});
        t.toyConditions = {{0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
        return t;
    }
    static int32_t FillOnce(int toy) { return toy == 0 ? 5 : 4 + toy; }
    static int32_t Total(int toy) { return FillOnce(toy) * (2 + toy % 3); }

    static KQ::ToyData Placed(int toy, int32_t cur) {
        KQ::ToyData d(toy, cur >= Total(toy) ? KQ::CellType::ToyDone : KQ::CellType::Toy);
        d.curBlockCount = cur;
        d.blockCountMax = Total(toy);
        d.toyName = Table().toyCollectionDataArray[static_cast<size_t>(toy)].toyName;
        return d;
    }
    static KQ::ToyData Done(int toy) { return Placed(toy, Total(toy)); }
    static KQ::ToyData Free() { return {KQ::ToyData::kNoToy, KQ::CellType::Addable}; }
    static KQ::ToyData Shut() { return {KQ::ToyData::kNoToy, KQ::CellType::Empty}; }

    void SetUp() override {
        UiTest::SetUp();
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        auto s = std::make_unique<UserRecordStore>();
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set({});
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Set(Table());
        KQ::Logic::GlobalValue::ResetForTests();
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        mgr = KQ::UI::PopupManager::Instance();
        mgr->CreatePopupLayer(Root());
        popup = KQ::UI::ToyListPopup::Register(*mgr);
        detail = mgr->AddPopup<DetailStandIn>(KQ::UI::PopupType::ToyDetailPopup);
        mgr->InitPopupManager();
        list = popup->toyPopupListView;
    }
    void TearDown() override {
        UiTest::TearDown();
        KQ::Logic::GlobalValue::ResetForTests();
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Reset();
        engine::PrefStore::Install(nullptr);
    }

    static KQ::UserInfo& User() { return KQ::GameDataManager2::Instance()->userInfo_Cache; }
    static Cells& CellsNow() { return *User().toyIdList; }
    static int32_t BlocksNow() { return User().block->val; }
    void Start(Cells cells, int32_t blocks) {
        *User().toyIdList = std::move(cells);
        User().block->val = blocks;
        store->userStores.clear();
    }
    /// Opens the list and lets its entrance finish.
    void OpenList() {
        mgr->ShowPopup(KQ::UI::PopupType::ToyListPopup);
        RunFor(0.5f);
        ASSERT_TRUE(popup->isShown());
    }
    void CloseTop() {
        mgr->PopHidePopup();
        RunFor(0.5f);
    }
    std::vector<KQ::UI::PopupType> Stack() const { return mgr->PopupStack(); }

    /// The screen button of the row at `itemIndex` named `which` ("Fill", "Open").
    KQ::Base::ButtonBase* RowButton(int itemIndex, const std::string& which) {
        return dynamic_cast<KQ::Base::ButtonBase*>(
            FindNamed(*popup, "ToyRow:" + std::to_string(itemIndex) + ":" + which));
    }
    /// Taps the middle of the row's button through the pointer.
    void Press(int itemIndex, const std::string& which) {
        auto* b = RowButton(itemIndex, which);
        ASSERT_NE(b, nullptr) << itemIndex << which;
        Tap(CentreOf(*b->button));
    }
    KQ::UI::ToyListItem* Row(int itemIndex) const { return list->ItemAt(itemIndex); }

    UserRecordStore* store = nullptr;
    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::ToyListPopup* popup = nullptr;
    KQ::UI::ToyPopupListView* list = nullptr;
    DetailStandIn* detail = nullptr;
};

}  // namespace KQ::Test
