#pragma once
// Rewarded-video placements; a member's name is the placement name handed to the ad network and
// reported back with the reward.
#include <optional>
#include <string_view>

namespace KQ {

enum class RewardPlacement {
    CoinReward = 0,      // the free-coin buttons: adReward coins
    ContinueReward = 1,  // the revive offer: the revive
    CoinRewardx2 = 2,    // the coin event popup: adReward × eventAdRewardMultiple coins
};

constexpr std::string_view RewardPlacementName(RewardPlacement p) {
    switch (p) {
        case RewardPlacement::CoinReward:
            return "CoinReward";
        case RewardPlacement::ContinueReward:
            return "ContinueReward";
        case RewardPlacement::CoinRewardx2:
            return "CoinRewardx2";
    }
    return "";
}

/// The member named exactly `name`, or none.
constexpr std::optional<RewardPlacement> ParseRewardPlacement(std::string_view name) {
    for (auto p :
         {RewardPlacement::CoinReward, RewardPlacement::ContinueReward, RewardPlacement::CoinRewardx2})
        if (RewardPlacementName(p) == name) return p;
    return std::nullopt;
}

}  // namespace KQ
