#pragma once
// Economy, pacing and start values.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace KQ::Sdb {

struct CommonSetting {
    /// Toy blocks and coins of a new player.
    int32_t beginBlock = 10;
    int32_t beginCoin = 100;
    /// Coins per use of the change item.
    int32_t changeItemCost = 30;
    /// Coins for a revive after a game over.
    int32_t reviveCoinCost = 100;
    /// Coins of each day of the daily reward row.
    std::vector<int32_t> dailyRewards{20, 30, 40, 50, 60, 80, 150};
    /// Tint of a reward button that cannot be used.
    engine::Color adDisableButtonColor{0.55f, 0.55f, 0.55f, 1.f};
    /// Coins for one watched rewarded video, and the coin-event multiplier.
    int32_t adReward = 30;
    int32_t eventAdRewardMultiple = 2;
    /// Minutes away from the game before an interstitial is shown on return.
    int32_t ingameInsterstitialMinInterval = 3;
    /// Score of the first in-game interstitial and score step of the later ones (at least 1).
    int32_t interIntervalStartInGame = 500;
    int32_t interIntervalInGame = 1000;
    /// Days after which the local reminders fire.
    std::vector<int32_t> localPushDayIntervals{1, 3, 7};
    /// Erase the saved data at every start.
    bool isReset = false;
    /// Seconds the loading popup stays up.
    int32_t loadingPopupDuration = 5;

    bool operator==(const CommonSetting&) const = default;
};

}  // namespace KQ::Sdb
