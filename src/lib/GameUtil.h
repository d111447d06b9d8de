#pragma once
// The game's small helpers: layout spacing and the layout scale rule, screen facts, percentages,
// text replacement, stopping tweens, Unix time and distinct lists.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace KQ::Util {

class GameUtil {
  public:
    /// Centre of the first of totalCnt items of size targetSize with gaps targetMargin laid out
    /// symmetrically about 0: positive, or negated when isFirstMinus.
    static float GetDivideStartPos(float targetSize, float targetMargin, int totalCnt, bool isFirstMinus);
    /// Squared distance (no square root); compare it with squared limits.
    static float GetVector2Distance(engine::Vec2 a, engine::Vec2 b);
    /// Screen width / height × 1920, truncated.
    static int GetNormalizedWidth();
    /// Screen height / width × 1080, truncated.
    static int GetNormalizedHeight();
    /// The layout scale rule: 1 (fit the reference height) when screen width / height >= 0.5625,
    /// else 0 (fit the reference width).
    static float GetScaleMatch();
    static bool IsIphoneX();
    static bool IsIphoneXorXSorXR();
    static bool IsGalaxy8();
    /// 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match); a negative match means the
    /// shared library's device scale match.
    static float GetCanvasScale(engine::Vec2 targetResolutionSize, float matchWidthOrHeight);
    /// The screen size in reference units.
    static engine::Vec2 GetResolutionCanvasSize(engine::Vec2 targetResolutionSize, float matchWidthOrHeight);
    static float GetOrthgraphicSize(engine::Vec2 targetResolution);
    /// curCount / maxCount × 100, truncated.
    static int GetPercent(int curCount, int maxCount);
    /// replaceText with every "XX" replaced by the decimal value.
    static std::string ReplaceXX(std::string_view replaceText, long long value);
    /// Completes every tween on the target at once (without callbacks), then kills them.
    static void StopTweens(const void* target);
    /// Whole seconds since 1970-01-01 00:00:00 UTC by the game's clock.
    static int64_t UnixTimeNow();
    static std::string UnixTimeNowToString();

    /// The first occurrence of each element, in input order.
    template <class T>
    static std::vector<T> GetDistinctValues(const std::vector<T>& list) {
        std::vector<T> out;
        for (const T& v : list)
            if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
        return out;
    }
};

}  // namespace KQ::Util
