#pragma once
// A counter of coins or toy blocks: an icon and a number that counts up or down to each new
// amount. Whoever changes a stored amount tells the counter the new number; the counter never
// reads or writes the stored amounts itself.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/base/CanvasRootObject.h"
#include "ui/goods/GoodsChangeType.h"

namespace KQ::UI {

class GoodsArea : public KQ::Base::CanvasRootObject {
  public:
    explicit GoodsArea(std::string name = "GoodsArea");
    ~GoodsArea() override;

    /// A counter in its pill: `icon` is a SpriteCanvas icon name ("coin", "block") tinted
    /// `iconColor`, the number to its right.
    static std::unique_ptr<GoodsArea> Create(std::string name, const std::string& icon,
                                             engine::Color iconColor);

    /// Base Init, then shows `newGoodsCost` at once.
    virtual void InitGoodsArea(int32_t newGoodsCost);
    /// Shows a new amount. CountUp: the icon pulses and the number runs from what it shows now
    /// to `newValue` over `changeTime` seconds of frame time (a count still running is replaced
    /// and the new one starts from the number shown at that moment). OncePunchScale: the number
    /// changes at once and its text gets a punch over `changeTime` seconds.
    void ChangeGoodsValue(int32_t newValue, GoodsChangeType changeType, float changeTime);

    /// The number shown; setting it writes it to goodsText as a plain decimal.
    int32_t CurrGoodsCost() const { return goodsCost; }
    void SetCurrGoodsCost(int32_t value);
    /// True while a count runs.
    bool IsCounting() const { return countTween_.IsActive(); }

    /// Layout: the number's text, and the icon next to it (may be missing).
    engine::Text* goodsText = nullptr;
    engine::Node* iconImageTrs = nullptr;

  protected:
    /// Builds the pill, the icon and the number into `area` (`width` × `height` layout units).
    static void BuildPill(GoodsArea& area, const std::string& icon, engine::Color iconColor,
                          engine::Vec2 size);
    /// Runs the shown number from what it shows now to `newValue` over `time` seconds,
    /// replacing a count that still runs; returns the count (inactive when it ended at once).
    engine::Tween CountTo(int32_t newValue, float time);

  private:
    int32_t goodsCost = 0;
    engine::Tween countTween_;
    engine::Tween punchTween_;
};

}  // namespace KQ::UI
