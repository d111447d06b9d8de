#pragma once
// The score view above the board: the best score and the current score. The play scene gives
// it its two texts; the scoring and the line-clear routine tell it the score to show.
#include <cstdint>

#include "engine/Text.h"
#include "ui/base/KQObject.h"

namespace KQ::Logic {
class InGameData;
}

namespace KQ::UI {

class TopArea : public KQ::Base::KQObject {
  public:
    TopArea() : KQ::Base::KQObject("TopArea") {}

    /// Layout: the two numbers (either may be missing in tests).
    engine::Text* bestScoreText = nullptr;
    engine::Text* currScoreText = nullptr;
    /// Wired by the play scene: the counters whose best-score marks it sets.
    KQ::Logic::InGameData* inGameData = nullptr;

    /// At the start of a game on this screen: the stored best and the game's current score.
    void InitTopArea(int32_t highScore, int32_t currScore);
    /// A score change from the scoring and the line-clear routine. Only when `isClearLine` is
    /// false does the shown number change; `isShowAdding` and `lastScore` change nothing shown.
    void SetScore(int32_t newScore, bool isClearLine, bool isShowAdding, int32_t lastScore);
    /// When the current score beats the best this screen's game started with: marks the game's
    /// best score and stores it in the user record.
    void SaveBestScore();
    /// Both numbers read 0 until the next InitTopArea.
    void Release() override;

    /// The number the current score cell shows.
    int32_t ShownScore() const { return shownScore; }
    /// The best score this screen's game started with.
    int32_t StartBestScore() const { return bestScore; }

  private:
    void ShowTexts();
    int32_t shownScore = 0;
    int32_t bestScore = 0;
};

}  // namespace KQ::UI
