#pragma once
// The counters of the game in progress (score, cleared lines, special gauge, change items, the
// game-end state and the flags of the game-over flow) with their change notifications, and the
// two scoring rules. It is the only place where the score grows; the board calls it after each
// placement. One plain process-wide instance, made on first access and never destroyed.
#include <cstdint>
#include <memory>

#include "engine/Event.h"
#include "types/GameEndState.h"

namespace KQ {
struct SaveInGameData;
}
namespace KQ::Sdb {
struct GameScoreSetting;
}
namespace KQ::UI {
class TopArea;
}

namespace KQ::Logic {

class InGameController;

class InGameData {
  public:
    /// The one instance.
    static InGameData* Instance();
    /// The instance when there is one (never makes one).
    static InGameData* Existing();
    /// Replaces the instance with a fresh one (no subscribers, default counters). Tests only.
    static void ResetForTests();

    /// Stores the score rules, the score view and the two interstitial numbers (score of the
    /// first in-game interstitial, score step of the later ones). The rules and the view must
    /// outlive their use here; the view may be null (nothing is shown then). Without a call the
    /// score rules come from the game setting table.
    void PreInitInGameData(const KQ::Sdb::GameScoreSetting& gameScoreSetting, KQ::UI::TopArea* topArea,
                           int32_t ingameInterStart, int32_t ingameInterInterval);

    /// Starts or resumes a game from its saved counters.
    void ResetInGameData(const KQ::SaveInGameData& saveInGameData);
    /// The counters as a new saved record.
    KQ::SaveInGameData GetSaveInGameData() const;

    /// Scoring of one line clearing: `lineCnt` full rows and columns plus `boomLineCount`
    /// exploded boom blocks. Called by the board right after it cleared full lines.
    void AddScoreLine(int32_t lineCnt, int32_t boomLineCount);
    /// Scoring of one placed shape of `cnt` blocks; after AddScoreLine when lines were cleared.
    /// May make an in-game interstitial due, shown at once when no lines were cleared.
    void AddScoreBlock(int32_t cnt, bool isLineClear);
    /// Shows `score` in the score view without changing the counter (the tutorial uses it).
    void SetScore(int32_t score);

    // Properties: the setters raise the change notifications.
    int32_t Score() const { return score; }
    void Score(int32_t value);
    int32_t BreakLineCount() const { return breakLineCount; }
    void BreakLineCount(int32_t value);
    int32_t SpecialGaugeCount() const { return specialGaugeCount; }
    void SpecialGaugeCount(int32_t value);
    int32_t CurChangeCount() const { return curChangeCount; }
    /// Setting it to 0 also sets isCounted.
    void CurChangeCount(int32_t value);

    /// The score mark the next in-game interstitial waits for, seen from score `s`: the start
    /// score while below it, else the first later step above `s`. No mark (INT32_MAX) when the
    /// step is not positive and `s` is past the start.
    static int64_t NextInterMark(int64_t s, int32_t start, int32_t interval);
    /// a + b held to 0 … INT32_MAX: scores, line totals and counts stop at their ends instead
    /// of wrapping.
    static int32_t SaturatedAdd(int64_t a, int64_t b);

    int32_t score = 0;
    int32_t breakLineCount = 0;
    int32_t specialGaugeCount = 0;
    int32_t curChangeCount = 0;
    KQ::GameEndState gameEndState = KQ::GameEndState::None;
    bool isReviveRespone = false;
    bool isCounting = false;
    bool isCounted = false;
    bool isBestScore = false;
    /// The celebration of the new best has been shown to its end (stored with the game).
    bool isBestScoreCelebrated = false;
    bool isShowBestScore = true;
    /// Points of the last line clearing, for the floating score marker.
    int32_t ShowAddScore = 0;
    /// Shape id that the shape-unlock popup shows.
    int32_t unlockShowShapeID = 0;
    /// The tutorial is running: nothing is saved and several rules are off.
    bool isTutorial = false;
    int32_t currTutoRotateCnt = 0;
    /// A turn of a lesson piece: counted, and told at once (the lesson locks turning the moment
    /// it has the turns it asked for).
    void AddTutoRotateCnt() {
        currTutoRotateCnt += 1;
        OnNotifyChangedTutoRotateCnt.Invoke(currTutoRotateCnt);
    }
    engine::Event<int32_t> OnNotifyChangedTutoRotateCnt;

    engine::Event<int32_t> OnNotifyChangedScore;
    engine::Event<int32_t> OnNotifyChangedBreakLine;
    engine::Event<> OnNotifyChangedChangeCount;
    /// (value, isSound, onlyGaugeFill)
    engine::Event<int32_t, bool, bool> OnNotifyChangedSpecialGaugeCount;

    const KQ::Sdb::GameScoreSetting* gameScoreSetting = nullptr;
    KQ::UI::TopArea* _topArea = nullptr;
    /// Set by the controller's PreInit: whose in-game interstitial the scoring makes due.
    InGameController* inGameController = nullptr;
    int32_t _ingameInterStart = 0;
    int32_t _ingameInterInterval = 0;
    /// The score after the last placement without lines, or at the end of the last line-clear
    /// routine; handed to the score view with each line clearing.
    int32_t lastScore = 0;

  private:
    const KQ::Sdb::GameScoreSetting& ScoreRules() const;
    void TellTopArea(int32_t newScore, bool isClearLine) const;

    static std::unique_ptr<InGameData>& Slot();
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::Logic
