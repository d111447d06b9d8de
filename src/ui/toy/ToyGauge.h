#pragma once
// The progress bar of one toy: a track, a fill bar that slides in from the left as the toy fills,
// the share in percent and the count "(cur/max)". The detail popup and the toy list rows use it.
//
// The fill bar is as wide as the track and sits under a clipping window; its anchored x runs from
// −width (empty) to 0 (full), so a share p puts it at p ÷ 100 × width − width. Callers speak of
// the bar's position as a share of the width (FillX), which is what moves.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/base/KQObject.h"

namespace KQ::UI {

class ToyGauge : public KQ::Base::KQObject {
  public:
    explicit ToyGauge(std::string name = "ToyGauge") : KQObject(std::move(name)) {}

    /// A gauge `width` × `height` layout units with the percent inside the bar and the count
    /// below it (countText may be hidden by the owner).
    static std::unique_ptr<ToyGauge> Create(float width = 420, float height = 44,
                                            std::string name = "ToyGauge");

    /// min(⌊curCount ÷ maxCount × 100⌋, 100) in single precision, truncated toward zero; 0 when
    /// maxCount is not positive (a broken table entry must not divide by zero).
    static int32_t GetPercent(int32_t curCount, int32_t maxCount);

    /// Shows curCount of maxCount at once, the gauge fully visible.
    void InitGauge(int32_t curCount, int32_t maxCount);
    /// Moves the bar to updateCount over `time` seconds (a bounce to 1.1 and back when
    /// isScaleUp); the labels change at once. Returns time + 0.15 s.
    float UpdateGauge(int32_t updateCount, float time, bool isScaleUp);
    void ShowGauge();
    void HideGauge();

    /// The share the fill bar shows now, 0 … 1 (its position over the width).
    float FillShare() const;
    int32_t MaxCount() const { return _maxCount; }

    engine::Node* fillGaugeTrs = nullptr;
    engine::Text* percentText = nullptr;
    engine::Text* countText = nullptr;
    engine::GroupFader* group = nullptr;

  private:
    void SetLabels(int32_t curCount, int32_t percent);
    float FillXFor(int32_t percent) const;

    int32_t _maxCount = 0;
    float _gaugeFillWidth = 0;
};

}  // namespace KQ::UI
