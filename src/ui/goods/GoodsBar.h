#pragma once
// The shared counters bar: the coin counter and the block counter, one of each for the whole
// game (not one per scene). They follow every change of the stock (GameUtil::OnStockChanged,
// raised by UpdateNewCoin and UpdateNewBlock) and count to it; the scene that is shown decides
// whether the bar is visible.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "ui/base/CanvasRootObject.h"
#include "ui/goods/CoinArea.h"
#include "ui/goods/GoodsArea.h"

namespace KQ::UI {

class GoodsBar : public KQ::Base::CanvasRootObject {
  public:
    explicit GoodsBar(std::string name = "GoodsBar");
    ~GoodsBar() override;

    /// The bar (940 × 110 layout units): the coin counter on the left, the block counter on
    /// the right. It becomes the game's bar (Current) while it exists.
    static std::unique_ptr<GoodsBar> Create();
    /// The bar of the game (the last one made), or nullptr once it is gone.
    static GoodsBar* Current();

    /// Base, then both counters (once).
    void PreInit() override;
    /// Shows the stored amounts without animation (at start-up, and after the stock was set
    /// from outside the game, an import).
    void InitGoodsBar(int32_t coin, int32_t block);
    /// Alpha 1 or 0, and whether it takes input, all at once.
    void SetActiveGoodsArea(bool isEnable);

    /// The coin counter; the block counter.
    CoinArea* coinArea = nullptr;
    GoodsArea* blockArea = nullptr;
    /// The bar's group fader.
    engine::GroupFader* goodsGroup = nullptr;

  private:
    engine::Subscription stockSubscription_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::UI
