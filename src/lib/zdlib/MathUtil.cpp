/*
 * Does layout and ratio arithmetic without stored state; only GetScaleMatch reads the screen.
 */
#include "lib/zdlib/MathUtil.h"

#include "engine/Screen.h"

namespace ZDLib::Util {

// Half the span between the first and last centres: three items of size 100 with margin 20 give 2
// × 60 = 120.
float MathUtil::GetDivideStartPos(float targetSize, float targetMargin, int totalCnt, bool isFirstMinus) {
    const float pos = static_cast<float>(totalCnt - 1) * (targetSize * 0.5f + targetMargin * 0.5f);
    return isFirstMinus ? -pos : pos;
}

float MathUtil::GetDividePos(float targetSize, float targetMargin, int totalCnt, int curIdx,
                             bool isFirstMinus) {
    // Items step from the start towards the opposite sign, so with isFirstMinus those three sit at
    // -120, 0 and 120.
    const float dir = isFirstMinus ? 1.f : -1.f;
    return (targetSize + targetMargin) * static_cast<float>(curIdx) * dir +
           GetDivideStartPos(targetSize, targetMargin, totalCnt, isFirstMinus);
}

float MathUtil::GetVector2Distance(engine::Vec2 a, engine::Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

int MathUtil::GetPercent(int curCount, int maxCount) {
    const float ratio = static_cast<float>(curCount) / static_cast<float>(maxCount);
    const float percent = ratio * 100.f;
    return static_cast<int>(percent);
}

float MathUtil::GetScaleMatch() {
    const float ratio =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // DeviceUtil's method of the same name switches at 0.55, so a ratio of 0.555 gives 0 here and
    // 1 there.
    return ratio >= 0.5625f ? 1.f : 0.f;
}

}  // namespace ZDLib::Util
