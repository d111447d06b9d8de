/*
 * Declares functions for the definition check: some are defined in lib, while UpdateNewCoin and
 * FreeToyCell are defined in other folders.
 */
#pragma once
#include <cstdint>

namespace KQ::Util {

class GameUtil {
  public:
    static int GetPercent(int cur, int max);
    static void UpdateNewCoin(int64_t newCoin);
};

struct [[nodiscard]] StockToken {
    int id = 0;
};

int ClampStock(int64_t value);
void FreeToyCell(int cell);

}  // namespace KQ::Util
