#pragma once
// The score view above the board: the best score and the current score with the pause button.
// Its cells and the pause button come with the play screen; until then it keeps the number the
// current score cell shows.
#include <cstdint>

#include "ui/base/KQObject.h"

namespace KQ::UI {

class TopArea : public KQ::Base::KQObject {
  public:
    TopArea() : KQ::Base::KQObject("TopArea") {}

    /// A score change from the scoring and the line-clear routine. Only when `isClearLine` is
    /// false does the shown number change; `isShowAdding` and `lastScore` change nothing shown.
    void SetScore(int32_t newScore, bool isClearLine, bool isShowAdding, int32_t lastScore);

    /// The number the current score cell shows.
    int32_t ShownScore() const { return shownScore; }

  private:
    int32_t shownScore = 0;
};

}  // namespace KQ::UI
