#pragma once
// Turns a finished rewarded video into its reward and tells the screens: coins for the coin
// placements (stored and counted up on the coin counter), the revive event for the revive offer.
// Screens subscribe with scoped subscriptions (Event::Add).
#include "engine/Event.h"
#include "services/ads/RewardPlacement.h"

namespace KQ::Sdb {
struct CommonSetting;
}

namespace KQ {

class AdListener {
  public:
    /// Reads the common setting once.
    AdListener();

    /// A CoinReward video paid out (after the coins were stored).
    engine::Event<> OnRewardCoin;
    /// The network says rewarded videos became available (true) or not (false).
    engine::Event<bool> OnChangedRewardAvailablity;
    /// A ContinueReward video paid out: the revive offer revives the board.
    engine::Event<> OnContinueReward;
    /// A rewarded video closed without its reward.
    engine::Event<> OnNotCompletedContinueReward;

    /// The reward of `placement`: CoinReward adds adReward coins and raises OnRewardCoin;
    /// ContinueReward raises OnContinueReward; CoinRewardx2 adds adReward × eventAdRewardMultiple.
    void OnShowDoneRewardVideo(RewardPlacement placement);

  private:
    const KQ::Sdb::CommonSetting* commonSetting_ = nullptr;
};

}  // namespace KQ
