#pragma once
// Layout arithmetic of the shared library: spacing items symmetrically about 0, squared
// distances, percentages and the layout scale weight. Single-precision throughout.
#include "engine/Math.h"

namespace ZDLib::Util {

class MathUtil {
  public:
    /// Centre of the first of totalCnt items of size targetSize with gaps targetMargin laid out
    /// symmetrically about 0: positive, or negated when isFirstMinus.
    static float GetDivideStartPos(float targetSize, float targetMargin, int totalCnt, bool isFirstMinus);
    /// Centre of item curIdx of the same layout.
    static float GetDividePos(float targetSize, float targetMargin, int totalCnt, int curIdx,
                              bool isFirstMinus);
    /// Squared distance; compare it with squared limits.
    static float GetVector2Distance(engine::Vec2 a, engine::Vec2 b);
    /// curCount / maxCount × 100, truncated.
    static int GetPercent(int curCount, int maxCount);
    /// 1 (fit the height) when screen width / height >= 0.5625, else 0 (fit the width).
    static float GetScaleMatch();
};

}  // namespace ZDLib::Util
