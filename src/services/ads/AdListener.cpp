/*
 * Pays out a finished rewarded video by its placement: coin placements go through AddCoins, while
 * the revive offer only raises an event for its subscribers.
 */
#include "services/ads/AdListener.h"

#include <cstdint>

#include "lib/GameUtil.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"

namespace KQ {

namespace {

// The user's coins plus `reward`, stored, and counted up on the coin counter over 0.5 s.
void AddCoins(int64_t reward) {
    // A user without a coin entry counts as having 0 coins.
    const auto& user = GameDataManager2::Instance()->userInfo_Cache;
    KQ::Util::GameUtil::UpdateNewCoin(int64_t{user.coin ? user.coin->val : 0} + reward);
}

}  // namespace

AdListener::AdListener() : commonSetting_(KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get()) {}

void AdListener::OnShowDoneRewardVideo(RewardPlacement placement) {
    switch (placement) {
        case RewardPlacement::CoinReward:
            // Coins go in before the event, so subscribers run after the total was updated.
            AddCoins(commonSetting_->adReward);
            OnRewardCoin.Invoke();
            break;
        case RewardPlacement::ContinueReward:
            OnContinueReward.Invoke();
            break;
        case RewardPlacement::CoinRewardx2:
            // Widening the first factor makes the product 64-bit. No event is raised here.
            AddCoins(int64_t(commonSetting_->adReward) * commonSetting_->eventAdRewardMultiple);
            break;
    }
}

}  // namespace KQ
