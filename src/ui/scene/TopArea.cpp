#include "ui/scene/TopArea.h"

namespace KQ::UI {

void TopArea::SetScore(int32_t newScore, bool isClearLine, bool /*isShowAdding*/, int32_t /*lastScore*/) {
    if (!isClearLine) shownScore = newScore;
}

}  // namespace KQ::UI
