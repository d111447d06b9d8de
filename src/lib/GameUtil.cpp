/*
 * Gathers small game helpers and the handling of the coin and block stock. Layout, screen and
 * percentage calls pass straight to MathUtil and DeviceUtil, while text, grids, colours and the
 * special-block test are worked out here. A stock change is clamped, handed to the installed
 * IStockKeeper, stored if asked, then announced through OnStockChanged. The keeper and that event
 * are shared state, so a keeper has to be installed before a change can be kept.
 */
#include "lib/GameUtil.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "lib/SingletonRegistry.h"
#include "lib/zdlib/DeviceUtil.h"
#include "lib/zdlib/MathUtil.h"

namespace KQ::Util {

using ZDLib::Util::DeviceUtil;
using ZDLib::Util::MathUtil;

float GameUtil::GetDivideStartPos(float targetSize, float targetMargin, int totalCnt, bool isFirstMinus) {
    return MathUtil::GetDivideStartPos(targetSize, targetMargin, totalCnt, isFirstMinus);
}

float GameUtil::GetVector2Distance(engine::Vec2 a, engine::Vec2 b) {
    return MathUtil::GetVector2Distance(a, b);
}

int GameUtil::GetNormalizedWidth() {
    return DeviceUtil::GetNormalizedWidth();
}
int GameUtil::GetNormalizedHeight() {
    return DeviceUtil::GetNormalizedHeight();
}

float GameUtil::GetScaleMatch() {
    return MathUtil::GetScaleMatch();
}

bool GameUtil::IsIphoneX() {
    return DeviceUtil::IsIphoneX();
}
bool GameUtil::IsIphoneXorXSorXR() {
    return DeviceUtil::IsIphoneXorXSorXR();
}
bool GameUtil::IsGalaxy8() {
    return DeviceUtil::IsGalaxy8();
}

float GameUtil::GetCanvasScale(engine::Vec2 targetResolutionSize, float matchWidthOrHeight) {
    return DeviceUtil::GetCanvasScale(targetResolutionSize, matchWidthOrHeight);
}

engine::Vec2 GameUtil::GetResolutionCanvasSize(engine::Vec2 targetResolutionSize, float matchWidthOrHeight) {
    return DeviceUtil::GetResolutionCanvasSize(targetResolutionSize, matchWidthOrHeight);
}

float GameUtil::GetOrthgraphicSize(engine::Vec2 targetResolution) {
    return DeviceUtil::GetOrthgraphicSize(targetResolution);
}

int GameUtil::GetPercent(int curCount, int maxCount) {
    return MathUtil::GetPercent(curCount, maxCount);
}

std::string GameUtil::ReplaceXX(std::string_view replaceText, long long value) {
    const std::string number = std::to_string(value);
    std::string out;
    out.reserve(replaceText.size() + number.size());
    size_t i = 0;
    while (i < replaceText.size()) {
        // Near the end compare sees only what is left, so a lone last X is copied as it is.
        // Matches are taken from the left and never overlap: "XXX" with 5 gives "5X".
        if (replaceText.compare(i, 2, "XX") == 0) {
            out += number;
            i += 2;
        } else {
            out += replaceText[i];
            ++i;
        }
    }
    return out;
}

void GameUtil::StopTweens(const void* target) {
    // Completing comes first because a killed tween can no longer be brought to its end value.
    engine::Tweens::CompleteAll(target, false);
    engine::Tweens::KillAll(target);
}

int64_t GameUtil::UnixTimeNow() {
    return static_cast<int64_t>(engine::Clock::UnixSeconds());
}

std::string GameUtil::UnixTimeNowToString() {
    return std::to_string(UnixTimeNow());
}

}  // namespace KQ::Util

namespace KQ::Util {

// The layout is stored by rows but the grid by columns. Negative sizes count as 0, cells the rows
// lack stay false, and cells beyond width or height are ignored.
std::vector<std::vector<bool>> GameUtil::ArrLayoutToBoolArray(const KQ::Sdb::ArrayLayout& layout) {
    const size_t w = layout.width > 0 ? static_cast<size_t>(layout.width) : 0;
    const size_t h = layout.height > 0 ? static_cast<size_t>(layout.height) : 0;
    std::vector<std::vector<bool>> grid(w, std::vector<bool>(h, false));
    for (size_t y = 0; y < h && y < layout.rows.size(); ++y) {
        const auto& row = layout.rows[y].row;
        for (size_t x = 0; x < w && x < row.size(); ++x) grid[x][y] = row[x];
    }
    return grid;
}

KQ::Sdb::ArrayLayout GameUtil::BoolArrayToArrLayout(const std::vector<std::vector<bool>>& grid) {
    KQ::Sdb::ArrayLayout layout;
    const size_t w = grid.size();
    // The first column sets the height for all: shorter columns are filled up with false, longer
    // ones are cut.
    const size_t h = w == 0 ? 0 : grid[0].size();
    layout.width = static_cast<int32_t>(w);
    layout.height = static_cast<int32_t>(h);
    layout.rows.resize(h);
    for (size_t y = 0; y < h; ++y) {
        layout.rows[y].row.resize(w);
        for (size_t x = 0; x < w; ++x) layout.rows[y].row[x] = y < grid[x].size() && grid[x][y];
    }
    return layout;
}

// Every column must be as long as the first, which gives h. In a grid 2 wide and 3 high, new[0][0]
// takes old[0][2]: the bottom left cell moves to the top left.
std::vector<std::vector<bool>> GameUtil::RotateToRightArray(const std::vector<std::vector<bool>>& array) {
    const size_t w = array.size();
    const size_t h = w == 0 ? 0 : array[0].size();
    std::vector<std::vector<bool>> out(h, std::vector<bool>(w, false));
    for (size_t x = 0; x < h; ++x)
        for (size_t y = 0; y < w; ++y) out[x][y] = array[y][h - 1 - x];
    return out;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

engine::Color GameUtil::HexToColor(std::string_view hex) {
    std::string text(hex);
    for (const std::string_view cut : {std::string_view("0x"), std::string_view("#")}) {
        for (size_t at = text.find(cut); at != std::string::npos; at = text.find(cut, at))
            text.erase(at, cut.size());
    }
    // Reads two digits at i and throws when either is missing or not hex, so fewer than six
    // characters never pass. "#FF8000" gives 255, 128 and 0, that is about 1, 0.502 and 0, with
    // alpha 1.
    auto byteAt = [&](size_t i) {
        const int hi = i + 1 < text.size() ? HexDigit(text[i]) : -1;
        const int lo = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        if (hi < 0 || lo < 0) throw std::invalid_argument("not a colour: \"" + std::string(hex) + "\"");
        return static_cast<float>(hi * 16 + lo) / 255.f;
    };
    const float r = byteAt(0), g = byteAt(2), b = byteAt(4);
    const float a = text.size() == 8 ? byteAt(6) : 1.f;
    return {r, g, b, a};
}

// Counts the leading bands already reached, so requireLine has to ascend. With bands 10 and 30, a
// total of 35 gives i = 2 and uses band 1; a gap of 3 to 5 then puts the next firing at 38 to 40.
// A refusal leaves randCycle unchanged.
bool GameUtil::IsSpawnSpecialBlock(KQ::Sdb::RandomLineCycle& randCycle, int clearedLine) {
    const auto& bands = randCycle.requireLine;
    size_t i = 0;
    while (i < bands.size() && clearedLine >= bands[i]) ++i;
    if (i == 0) return false;
    if (clearedLine < randCycle.nextClearedLine) return false;
    const size_t b = i - 1;
    // The checked at() throws when a gap list is shorter than requireLine, before nextClearedLine
    // is touched.
    const int lo = randCycle.cycleRandMinLine.at(b);
    const int hi = randCycle.cycleRandMaxLine.at(b);
    // near the end of the int range the next firing stays at its end instead of wrapping
    const int64_t next = int64_t(clearedLine) + engine::Random::Range(lo, hi + 1);
    randCycle.nextClearedLine =
        static_cast<int32_t>(std::min<int64_t>(next, std::numeric_limits<int32_t>::max()));
    return true;
}

// ---------------------------------------------------------------- the stock

namespace {

constexpr float kStockCountTime = 0.5f;

// Holds the sole owner of the keeper. The first call also registers, once, the callback that
// empties the slot.
std::unique_ptr<IStockKeeper>& KeeperSlot() {
    static std::unique_ptr<IStockKeeper> keeper;
    static const bool registered = [] {
        SingletonRegistry::Add([] { KeeperSlot().reset(); });
        return true;
    }();
    (void)registered;
    return keeper;
}

// The keeper is updated before the event fires, so listeners that read the stock back find the new
// value. Without a keeper the event still goes out and shown counters move, though nothing is
// recorded.
void UpdateStock(StockType type, int64_t value, bool save) {
    const int32_t clamped = GameUtil::ClampStock(value);
    if (IStockKeeper* keeper = GameUtil::StockKeeper()) {
        keeper->SetStock(type, clamped);
        if (save) keeper->StoreUserRecord();
    } else {
        engine::Log::Error("no stock keeper: the stock change is not kept");
    }
    GameUtil::OnStockChanged().Invoke(type, clamped, kStockCountTime);
}

}  // namespace

// Keeps stock within 0 and the int32 maximum: -5 becomes 0 and 3000000000 becomes 2147483647.
int32_t GameUtil::ClampStock(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

void GameUtil::UpdateNewCoin(int64_t newCoin, bool save) {
    UpdateStock(StockType::Coin, newCoin, save);
}

void GameUtil::UpdateNewBlock(int64_t newBlock, bool save) {
    UpdateStock(StockType::Block, newBlock, save);
}

engine::Event<StockType, int32_t, float>& GameUtil::OnStockChanged() {
    static engine::Event<StockType, int32_t, float> event;
    return event;
}

// Only tells the listeners; the record is neither changed nor stored, and the value is passed on
// unclamped.
void GameUtil::CountStockShown(StockType type, int32_t value, float countTime) {
    OnStockChanged().Invoke(type, value, countTime);
}

void GameUtil::FindEmptyAndChangeToAddable(std::vector<KQ::ToyData>& toyIdList, bool save) {
    IStockKeeper* keeper = StockKeeper();
    if (!keeper) {
        engine::Log::Error("no stock keeper: no toy cell is freed");
        return;
    }
    // A cell is appended only when the keeper found no empty one to change, so a call makes one of
    // the two changes before the single store.
    if (!keeper->ChangeFirstEmptyToAddable(toyIdList)) keeper->AppendAddableCell(toyIdList);
    if (save) keeper->StoreUserRecord();
}

// Takes ownership and destroys the previous keeper, so pointers got earlier from StockKeeper must
// not be used afterwards. Passing null leaves no keeper.
void GameUtil::InstallStockKeeper(std::unique_ptr<IStockKeeper> keeper) {
    KeeperSlot() = std::move(keeper);
}

IStockKeeper* GameUtil::StockKeeper() {
    return KeeperSlot().get();
}

}  // namespace KQ::Util
