#include "ui/goods/GoodsBar.h"

#include <nlohmann/json.hpp>

#include "engine/StateDump.h"
#include "lib/GameUtil.h"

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
    // the counters follow every change of the stock
    stockSubscription_ = KQ::Util::GameUtil::OnStockChanged().Add([this](KQ::Util::StockType type,
                                                                         int32_t value, float countTime) {
        GoodsArea* area = type == KQ::Util::StockType::Coin ? static_cast<GoodsArea*>(coinArea) : blockArea;
        if (area) area->ChangeGoodsValue(value, GoodsChangeType::CountUp, countTime);
    });
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        if (coinArea) out["shownCoin"] = coinArea->CurrGoodsCost();
        if (blockArea) out["shownBlock"] = blockArea->CurrGoodsCost();
    });
}

GoodsBar::~GoodsBar() {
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
