#pragma once
// The game's small helpers: layout spacing and the layout scale rule, screen facts, percentages,
// text replacement, stopping tweens, Unix time, distinct lists, shape grids, colours from text and
// the special-block cycle test, the one way to change the coin and block stock, and freeing a toy
// cell.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "sdb/ArrayLayout.h"
#include "sdb/RandomLineCycle.h"

namespace KQ {
struct ToyData;
}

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

    /// Grid [x][y] of size (width, height) with grid[x][y] = rows[y].row[x].
    static std::vector<std::vector<bool>> ArrLayoutToBoolArray(const KQ::Sdb::ArrayLayout& layout);
    /// The layout of a grid [x][y]: width = the first dimension, height = the second.
    static KQ::Sdb::ArrayLayout BoolArrayToArrLayout(const std::vector<std::vector<bool>>& grid);
    /// Removes every "0x" and "#", then reads RRGGBB and, when exactly 8 characters remain, AA
    /// (else alpha 255); bytes map to 0–1. Throws std::invalid_argument on text that is not hex.
    static engine::Color HexToColor(std::string_view hex);
    /// The special-block cycle test at a cleared-line total: no before the first band or before
    /// the cycle's nextClearedLine; otherwise yes, and nextClearedLine moves on by a random gap
    /// of the current band (min … max, both included).
    static bool IsSpawnSpecialBlock(KQ::Sdb::RandomLineCycle& randCycle, int clearedLine);

    /// A clockwise quarter turn of a W × H grid [x][y] (y down) into an H × W grid:
    /// new[x][y] = old[y][H − 1 − x].
    static std::vector<std::vector<bool>> RotateToRightArray(const std::vector<std::vector<bool>>& array);
    /// The same turn for grids of any element (blocks of a shape, for example).
    template <class T>
    static std::vector<std::vector<T>> RotateToRightArray(const std::vector<std::vector<T>>& array) {
        const size_t w = array.size();
        const size_t h = w == 0 ? 0 : array[0].size();
        std::vector<std::vector<T>> out(h, std::vector<T>(w));
        for (size_t x = 0; x < h; ++x)
            for (size_t y = 0; y < w; ++y) out[x][y] = array[y][h - 1 - x];
        return out;
    }

    /// The common way to change the coin stock: the user record's coin becomes `newCoin`, the
    /// record is stored at once, and the shared coin counter (when the bar exists) counts to it
    /// over 0.5 s. Defined with the shared counters (ui/goods/GoodsBar.cpp): this folder knows
    /// neither the saved records nor the views.
    /// With `save` false the record and the counter change but nothing is stored: the caller
    /// stores the user record in its own transaction.
    static void UpdateNewCoin(int32_t newCoin, bool save = true);
    /// The same for the toy blocks and the shared block counter.
    static void UpdateNewBlock(int32_t newBlock);
    /// The first Empty cell of the toy cells becomes Addable; with none, an Addable cell is
    /// appended. When `save`, the user record is stored. Defined with the toy collection
    /// (logic/toy/ToyCollection.cpp): this folder knows no saved record.
    static void FindEmptyAndChangeToAddable(std::vector<KQ::ToyData>& toyIdList, bool save);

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
