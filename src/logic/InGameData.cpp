/*
 * Keeps the counters of the game in progress, turns landed blocks and cleared lines into points,
 * and decides when an interstitial is due. A saved game enters through ResetInGameData and leaves
 * through GetSaveInGameData; in between, the scoring calls go through setters that store a value
 * and then raise its event. The score view is told separately, with the new score and lastScore,
 * the value to count up from. lastScore therefore moves on after the view has been told, and stays
 * put while a line clear is still being shown.
 */
#include "logic/InGameData.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "engine/StateDump.h"
#include "logic/InGameController.h"
#include "save/SaveInGameData.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "services/ads/AdManager.h"
#include "ui/scene/TopArea.h"

namespace KQ::Logic {

std::unique_ptr<InGameData>& InGameData::Slot() {
    static std::unique_ptr<InGameData> instance;
    return instance;
}

// Creates the object on first use, whereas Existing returns null until then and never creates one.
InGameData* InGameData::Instance() {
    auto& p = Slot();
    if (!p) p = std::make_unique<InGameData>();
    return p.get();
}

InGameData* InGameData::Existing() {
    return Slot().get();
}

// Destroys the previous object, so pointers taken from Instance earlier must not be used
// afterwards.
void InGameData::ResetForTests() {
    Slot() = std::make_unique<InGameData>();
}

// Keeps the address of the score rules and of the view rather than copies, so both must outlive
// their use here.
void InGameData::PreInitInGameData(const KQ::Sdb::GameScoreSetting& gameScoreSetting_,
                                   KQ::UI::TopArea* topArea, int32_t ingameInterStart,
                                   int32_t ingameInterInterval) {
    gameScoreSetting = &gameScoreSetting_;
    _topArea = topArea;
    _ingameInterStart = ingameInterStart;
    _ingameInterInterval = ingameInterInterval;
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        out["score"] = score;
        out["breakLineCount"] = breakLineCount;
        out["specialGaugeCount"] = specialGaugeCount;
        out["curChangeCount"] = curChangeCount;
        out["gameEndState"] = std::string(KQ::GameEndStateName(gameEndState));
    });
}

void InGameData::ResetInGameData(const KQ::SaveInGameData& saveInGameData) {
    Score(saveInGameData.currScore);
    breakLineCount = saveInGameData.breakLineCount;
    SpecialGaugeCount(saveInGameData.specialGaugeCount);
    // Written to the field directly: the setter would turn isCounted on for a saved count of 0.
    curChangeCount = saveInGameData.leftChangeItemCount;
    isReviveRespone = saveInGameData.isReviveRespone;
    isCounting = saveInGameData.isCounting;
    isCounted = saveInGameData.isCounted;
    isShowBestScore = saveInGameData.isShowBestScore;
    isTutorial = false;
    isBestScore = saveInGameData.isBestScore;
    isBestScoreCelebrated = saveInGameData.isBestScoreCelebrated;
    ShowAddScore = 0;
    gameEndState = saveInGameData.gameEndState;
    // Must follow the Score call above, so that a resumed game has no difference left to count up.
    lastScore = score;
}

KQ::SaveInGameData InGameData::GetSaveInGameData() const {
    KQ::SaveInGameData data;
    data.currScore = score;
    data.breakLineCount = breakLineCount;
    data.leftChangeItemCount = curChangeCount;
    data.isReviveRespone = isReviveRespone;
    data.isCounting = isCounting;
    data.isCounted = isCounted;
    data.isShowBestScore = isShowBestScore;
    data.gameEndState = gameEndState;
    data.specialGaugeCount = specialGaugeCount;
    data.isBestScore = isBestScore;
    data.isBestScoreCelebrated = isBestScoreCelebrated;
    return data;
}

void InGameData::Score(int32_t value) {
    score = value;
    OnNotifyChangedScore.Invoke(score);
}

void InGameData::BreakLineCount(int32_t value) {
    breakLineCount = value;
    OnNotifyChangedBreakLine.Invoke(breakLineCount);
}

void InGameData::SpecialGaugeCount(int32_t value) {
    specialGaugeCount = value;
    OnNotifyChangedSpecialGaugeCount.Invoke(specialGaugeCount, true, true);
}

// Reaching 0 marks isCounted; a later non-zero count does not clear it.
void InGameData::CurChangeCount(int32_t value) {
    curChangeCount = value;
    if (curChangeCount == 0) isCounted = true;
}

// Falls back to the loaded game setting while PreInitInGameData has not supplied any rules.
const KQ::Sdb::GameScoreSetting& InGameData::ScoreRules() const {
    return gameScoreSetting ? *gameScoreSetting
                            : KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get()->gameScoreSetting;
}

void InGameData::TellTopArea(int32_t newScore, bool isClearLine) const {
    if (_topArea) _topArea->SetScore(newScore, isClearLine, true, lastScore);
}

// The first mark strictly above s, or start itself while s is below it. With start 1000 and
// interval 500, 990 gives 1000, 1000 gives 1500 and 1499 gives 1500.
int64_t InGameData::NextInterMark(int64_t s, int32_t start, int32_t interval) {
    if (s < start) return start;
    // past the start: the first step above s (a step that is not positive has no later marks)
    if (interval <= 0) return std::numeric_limits<int32_t>::max();
    const int64_t k = (s - start) / interval + 1;
    return start + k * interval;
}

// Adds in 64 bits and clamps to 0 through the int32 maximum, so a counter sticks at the top
// instead of wrapping, and a negative sum becomes 0.
int32_t InGameData::SaturatedAdd(int64_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(a + b, 0, std::numeric_limits<int32_t>::max()));
}

void InGameData::AddScoreLine(int32_t lineCnt, int32_t boomLineCount) {
    const int32_t n = SaturatedAdd(lineCnt, boomLineCount);
    SpecialGaugeCount(SaturatedAdd(specialGaugeCount, n));
    const auto& scores = ScoreRules().breakLineScores;
    int32_t points = 0;
    // A count beyond the table earns its last entry: with four entries, n = 6 reads index 3. An
    // empty table earns nothing.
    if (!scores.empty()) points = scores[std::min<size_t>(size_t(n), scores.size() - 1)];
    BreakLineCount(SaturatedAdd(breakLineCount, n));
    Score(SaturatedAdd(score, points));
    ShowAddScore = points;
    TellTopArea(score, true);
}

namespace {

// The controller's flag "an in-game interstitial is due".
bool* InterDueFlag(InGameController* controller) {
    return controller ? &controller->WillInterShowIngame : nullptr;
}

}  // namespace

// The mark is taken from the score before the landing, and reaching it exactly is enough. With
// start 1000, going from 990 to 1002 makes an interstitial due. On a line clear the due flag stays
// set and lastScore stays unchanged on return.
void InGameData::AddScoreBlock(int32_t cnt, bool isLineClear) {
    const int32_t points = SaturatedAdd(int64_t(cnt) * ScoreRules().spawnBlockScore, 0);
    const int32_t s = score;
    const bool pastStart = s >= _ingameInterStart;
    const int64_t mark = NextInterMark(s, _ingameInterStart, _ingameInterInterval);
    bool* due = InterDueFlag(inGameController);
    if (int64_t(s) + points >= mark) {
        engine::Log::Info(pastStart ? "WILL SHOW!!! ( INTERVAL ) " : "WILL SHOW!!! ( START )");
        if (due) *due = true;
    }
    Score(SaturatedAdd(s, points));
    TellTopArea(score, isLineClear);
    if (isLineClear) return;  // the line-clear routine shows it after its animations
    lastScore = score;
    if (due && *due) {
        KQ::AdManager::Instance()->ShowInterstitial(nullptr, KQ::InterPlacement::DefaultInter);
        *due = false;
    }
}

void InGameData::SetScore(int32_t newScore) {
    TellTopArea(newScore, false);
}

}  // namespace KQ::Logic
