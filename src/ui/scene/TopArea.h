#pragma once
// The score view above the board: the best score and the current score, each in a ScoreCell,
// and the pause button. The scoring and the line-clear routine tell it the score to show; at the
// end of a game it stores a new best score.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Event.h"
#include "engine/Text.h"
#include "ui/base/KQObject.h"

namespace KQ::Base {
class ButtonBase;
}
namespace KQ::Logic {
class InGameData;
}

namespace KQ::UI {

class ScoreCell;

class TopArea : public KQ::Base::KQObject {
  public:
    TopArea();

    /// The band across the top of the screen (1080 wide on the reference canvas, anchored to the
    /// top of its parent): the pause button on the left, the current score in the middle and the
    /// best score under it. PreInit is left to the owner.
    static std::unique_ptr<TopArea> Create();

    /// Layout: the two cells and the pause button.
    ScoreCell* bestScoreCell = nullptr;
    ScoreCell* currScoreCell = nullptr;
    KQ::Base::ButtonBase* pauseButton = nullptr;
    /// A layout without cells: plain texts written as "N" and "Best N". Either may be missing.
    engine::Text* bestScoreText = nullptr;
    engine::Text* currScoreText = nullptr;
    /// Wired by the play scene: the counters whose best-score marks it sets and whose tutorial
    /// flag turns the pause button off.
    KQ::Logic::InGameData* inGameData = nullptr;
    /// Wired by the play scene: whether the back key is on now (off during the line-clear and
    /// game-over routines). Unset counts as on.
    std::function<bool()> isBackKeyEnabled;

    /// Both cells, and the pause button's click.
    void PreInit() override;
    /// At the start of a game on this screen: the stored best and the game's current score.
    void InitTopArea(int32_t highScore, int32_t currScore);
    /// A score change from the scoring and the line-clear routine. Only when `isClearLine` is
    /// false does the shown number change; `isShowAdding` and `lastScore` change nothing shown.
    /// The best cell keeps the best this screen's game began with until the game's end.
    void SetScore(int32_t newScore, bool isClearLine, bool isShowAdding, int32_t lastScore);
    /// When the current score beats the best this screen's game started with: marks the game's
    /// best score, puts it into the user record and shows it in the best cell. The record is
    /// stored here when `save`; otherwise the caller stores it (with the game, in one store).
    void SaveBestScore(bool save = true);
    /// The game is over: stops what runs here and marks a new best score (SaveBestScore).
    void OnGameEnd(bool save = true);
    /// Both numbers read 0 until the next InitTopArea.
    void Release() override;
    /// Opens the pause menu, only while initialised, while the back key is on and outside the
    /// tutorial.
    void OnPressedPauseButton();

    /// The number the current score cell shows.
    int32_t ShownScore() const;
    /// The best score this screen's game started with.
    int32_t StartBestScore() const { return bestScore; }

  private:
    void ShowBest();
    int32_t shownScore = 0;
    int32_t bestScore = 0;
    /// What the best cell shows: bestScore, or the new best once the game's end stored it.
    int32_t shownBest = 0;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::UI
