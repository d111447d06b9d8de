/*
 * Defines GetPercent and ClampStock in the folder of their header, so neither is reported.
 */
#include "lib/GameUtil.h"

namespace KQ::Util {

int GameUtil::GetPercent(int cur, int max) {
    return max == 0 ? 0 : cur * 100 / max;
}

int ClampStock(int64_t value) {
    return value < 0 ? 0 : static_cast<int>(value);
}

}  // namespace KQ::Util
