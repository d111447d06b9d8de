/*
 * Pays out a finished video: coin placements go through AddCoins, which stores the new total, and
 * the screens are told afterwards, so a listener of OnRewardCoin already sees the new coins.
 * CoinRewardx2 raises no event.
 */
#include "services/ads/AdListener.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "lib/GameUtil.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"

namespace KQ {

namespace {

// The user's coins plus `reward`, stored, and counted up on the coin counter over 0.5 s.
void AddCoins(int64_t reward) {
    auto& user = GameDataManager2::Instance()->userInfo_Cache;
    const int64_t now = user.coin ? user.coin->val : 0;
    // Summed in 64 bits and then limited: 2147483600 coins plus 100 stay at 2147483647 instead of
    // turning negative.
    const int64_t total = std::clamp<int64_t>(now + reward, 0, std::numeric_limits<int32_t>::max());
    KQ::Util::GameUtil::UpdateNewCoin(static_cast<int32_t>(total));
}

}  // namespace

AdListener::AdListener() : commonSetting_(KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get()) {}

void AdListener::OnShowDoneRewardVideo(RewardPlacement placement) {
    switch (placement) {
        case RewardPlacement::CoinReward:
            AddCoins(commonSetting_->adReward);
            OnRewardCoin.Invoke();
            break;
        case RewardPlacement::ContinueReward:
            OnContinueReward.Invoke();
            break;
        case RewardPlacement::CoinRewardx2:
            // Widened before multiplying, so the product is formed in 64 bits and AddCoins limits
            // the total.
            AddCoins(int64_t(commonSetting_->adReward) * commonSetting_->eventAdRewardMultiple);
            break;
    }
}

}  // namespace KQ
