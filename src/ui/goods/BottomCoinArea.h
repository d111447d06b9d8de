#pragma once
// The coin counter of the in-game item bar, shown for a moment when coins are spent there: it
// drops in from above, counts from the amount before to the amount after, and goes again.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "engine/Tween.h"
#include "ui/goods/GoodsArea.h"

namespace KQ::Logic {

class BottomCoinArea : public KQ::UI::GoodsArea {
  public:
    explicit BottomCoinArea(std::string name = "BottomCoinArea");

    /// The counter in its pill; place it (anchored position) before PreInit, which takes that
    /// place as its resting position.
    static std::unique_ptr<BottomCoinArea> Create();

    /// Base; hidden (alpha 0); notes the resting position and the spawn position 100 units above.
    void PreInit() override;
    /// After coins were spent, with the amounts after and before: shows `oldGoodsCost`, fades in
    /// and (re)starts the toast: drop in, wait, count to `newGoodsCost` with the ToastCoin sound,
    /// wait, rise and fade out.
    void InitGoodsArea(int32_t newGoodsCost, int32_t oldGoodsCost);
    using KQ::UI::GoodsArea::InitGoodsArea;
    /// Base; stops the toast and fades out over 0.2 s.
    void Release() override;

    /// True while the toast routine runs.
    bool IsToastRunning() const { return _boomCoinRoutine.IsRunning(); }
    float TargetPosY() const { return _targetPosY; }
    float SpawnPosY() const { return _spawnPosY; }

  private:
    engine::Routine BoomCoinRoutine(int32_t newGoodsCost);
    void FadeTo(float alpha, float time);

    engine::GroupFader* canvasGroup = nullptr;
    engine::CoHandle _boomCoinRoutine;
    engine::Node* _rectTrs = nullptr;
    float _targetPosY = 0;
    float _spawnPosY = 100;
    engine::Tween fadeTween_;
    engine::Tween moveTween_;
};

}  // namespace KQ::Logic
