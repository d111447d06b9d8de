/*
 * Holds the two shared counters and carries stock changes to them. The bar registers itself as the
 * current one when constructed, and GameUtil's two update functions look it up there, after
 * storing the new amount in the user record. Storing works without a bar; only the animation is
 * skipped. PreInit and InitGoodsBar use both counters unchecked, so the bar has to come from
 * Create.
 */
#include "ui/goods/GoodsBar.h"

#include <nlohmann/json.hpp>

#include "engine/StateDump.h"
#include "lib/GameUtil.h"
#include "save/GameDataManager2.h"

namespace KQ::UI {

namespace {
GoodsBar*& CurrentSlot() {
    static GoodsBar* current = nullptr;
    return current;
}
}  // namespace

GoodsBar::GoodsBar(std::string name) : KQ::Base::CanvasRootObject(std::move(name)) {
    goodsGroup = group;
    CurrentSlot() = this;
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        if (coinArea) out["shownCoin"] = coinArea->CurrGoodsCost();
        if (blockArea) out["shownBlock"] = blockArea->CurrGoodsCost();
    });
}

GoodsBar::~GoodsBar() {
    // If a second bar was made before this one goes, the slot already points to the newer bar and
    // must keep doing so.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

GoodsBar* GoodsBar::Current() {
    return CurrentSlot();
}

std::unique_ptr<GoodsBar> GoodsBar::Create() {
    auto bar = std::make_unique<GoodsBar>();
    bar->SetSizeDelta({940, 110});
    auto coin = CoinArea::Create();
    coin->SetAnchoredPosition({-300, 0});
    // The raw pointer is taken before the move, which empties the unique_ptr; from then on the bar
    // owns the counter.
    bar->coinArea = coin.get();
    bar->Adopt(std::move(coin));
    auto block = GoodsArea::Create("BlockArea", "block", engine::Color::Hex(0x6FB8FF));
    block->SetAnchoredPosition({310, 0});
    bar->blockArea = block.get();
    bar->Adopt(std::move(block));
    return bar;
}

void GoodsBar::PreInit() {
    CanvasRootObject::PreInit();
    coinArea->PreInit();
    blockArea->PreInit();
}

void GoodsBar::InitGoodsBar(int32_t coin, int32_t block) {
    Init();
    coinArea->InitGoodsArea(coin);
    blockArea->InitGoodsArea(block);
}

void GoodsBar::SetActiveGoodsArea(bool isEnable) {
    SetActiveCanvasGroup(isEnable, 0);
}

}  // namespace KQ::UI

// The two stock operations of GameUtil live here, with the counters they count: they store the
// user record and tell the shared counters, which the helpers' own folder must not know.
namespace KQ::Util {

namespace {
// The value is the new total, not a difference. An existing entry is changed in place and a
// missing one is created. With `save` false only the cached record changes, and SaveCache is left
// to a later call.
void StoreStock(std::shared_ptr<KQ::SaveType<int32_t>>& field, int32_t value, bool save = true) {
    if (field) {
        field->val = value;
    } else {
        field = KQ::MakeSave<int32_t>(value);
    }
    if (save) KQ::GameDataManager2::Instance()->SaveCache(KQ::DataType::UserInfo);
}
}  // namespace

void GameUtil::UpdateNewCoin(int32_t newCoin, bool save) {
    StoreStock(KQ::GameDataManager2::Instance()->userInfo_Cache.coin, newCoin, save);
    if (auto* bar = KQ::UI::GoodsBar::Current(); bar && bar->coinArea)
        bar->coinArea->ChangeGoodsValue(newCoin, KQ::UI::GoodsChangeType::CountUp, 0.5f);
}

void GameUtil::UpdateNewBlock(int32_t newBlock) {
    StoreStock(KQ::GameDataManager2::Instance()->userInfo_Cache.block, newBlock);
    if (auto* bar = KQ::UI::GoodsBar::Current(); bar && bar->blockArea)
        bar->blockArea->ChangeGoodsValue(newBlock, KQ::UI::GoodsChangeType::CountUp, 0.5f);
}

}  // namespace KQ::Util
