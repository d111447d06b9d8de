#pragma once
// The toy popups on the headless engine: a store that keeps every text stored for the user
// record, a small toy table, the shared counters bar, the popup layer with the three toy popups
// and a stand-in coin popup, and helpers to set the player's cells and blocks.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Canvas.h"
#include "engine/PrefStore.h"
#include "lib/GameUtil.h"
#include "logic/toy/GlobalValue.h"
#include "save/GameDataManager2.h"
#include "sdb/ToyCollectionSetting.h"
#include "ui/UiTestFixture.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/MessagePopup.h"
#include "ui/popup/PopupManager.h"
#include "ui/toy/CollectionTutoPopup.h"
#include "ui/toy/GetNewToyPopup.h"
#include "ui/toy/ToyDetailPopup.h"
#include "ui/toy/ToyPopups.h"
#include "ui/toy/UserRecordStore.h"

namespace KQ::Test {

class ToyPopupTest : public UiTest {
  protected:
    // Toy 0 (the gift): 4 pieces of 5 blocks. Toy 1: 3 pieces of 5. Toy 2: 5 pieces of 2.
    static KQ::Sdb::ToyCollectionSetting Table() {
        KQ::Sdb::ToyCollectionSetting t;
        t.toyCollectionDataArray = {{"toy_robot", 4, 5}, {"toy_rocket", 3, 5}, {"toy_duck", 5, 2}};
        t.toyConditions = {{0, 3}};
        return t;
    }

    void SetUp() override {
        UiTest::SetUp();
        auto s = std::make_unique<UserRecordStore>();
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set({});
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Set(Table());
        KQ::Logic::GlobalValue::ResetForTests();
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        auto* goodsCanvas = Root().AddChild<engine::Canvas>("GoodsCanvas", engine::Vec2{1080, 1920},
                                                            KQ::Util::GameUtil::GetScaleMatch());
        goods = static_cast<KQ::UI::GoodsBar*>(goodsCanvas->Adopt(KQ::UI::GoodsBar::Create()));
        goods->SetAnchoredPosition({0, 860});
        goods->PreInit();
        mgr = KQ::UI::PopupManager::Instance();
        mgr->CreatePopupLayer(Root());
        popups = KQ::UI::ToyPopups::Register(*mgr);
        shop = mgr->AddPopup<KQ::UI::MessagePopup>(KQ::UI::PopupType::ShopPopup);
        mgr->InitPopupManager();
        store->userStores.clear();
    }
    void TearDown() override {
        KQ::Logic::GlobalValue::ResetForTests();
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Reset();
        engine::PrefStore::Install(nullptr);
        UiTest::TearDown();
    }

    static KQ::UserInfo& User() { return KQ::GameDataManager2::Instance()->userInfo_Cache; }
    static std::vector<KQ::ToyData>& Cells() { return *User().toyIdList; }
    static int32_t Blocks() { return User().block->val; }
    static void SetBlocks(int32_t n) { User().block->val = n; }
    /// Puts toy `toyIdx` into cell `cellIdx` at `cur` blocks and selects that cell.
    static void Place(size_t cellIdx, int32_t toyIdx, int32_t cur) {
        const auto toy = Table().toyCollectionDataArray[static_cast<size_t>(toyIdx)];
        KQ::ToyData& c = Cells()[cellIdx];
        c.toyIdx = toyIdx;
        c.toyName = toy.toyName;
        c.blockCountMax = toy.GetTotalFillBlock();
        c.curBlockCount = cur;
        c.cellType = cur >= c.blockCountMax ? KQ::CellType::ToyDone : KQ::CellType::Toy;
        KQ::Logic::GlobalValue::Instance()->selectedCellIdx = static_cast<int32_t>(cellIdx);
    }
    nlohmann::json StoredUser() const { return nlohmann::json::parse(store->userStores.back()); }
    /// Taps the named button of `popup` through the pointer.
    void Press(engine::Node& popup, const std::string& name) {
        engine::Node* b = FindNamed(popup, name);
        ASSERT_NE(b, nullptr) << name;
        Tap(CentreOf(*b));
    }
    bool IsOnTop(KQ::UI::PopupType t) const {
        return !mgr->PopupStack().empty() && mgr->PopupStack().back() == t;
    }

    UserRecordStore* store = nullptr;
    KQ::UI::GoodsBar* goods = nullptr;
    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::ToyPopups popups;
    KQ::UI::MessagePopup* shop = nullptr;
};

}  // namespace KQ::Test
