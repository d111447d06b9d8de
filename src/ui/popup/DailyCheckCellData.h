#pragma once
// What one day cell of the daily reward row shows: its day number, its coins, and whether it is
// the last of the row (which has no connector below it).
#include <cstdint>

namespace KQ::UI {

struct DailyCheckCellData {
    int32_t dayCount = 1;
    int32_t dayReward = 0;
    bool isLastCell = false;
};

}  // namespace KQ::UI
