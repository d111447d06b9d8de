#pragma once
// The player's saved record (key "UserInfo"): coins, toy blocks, best score, progress flags,
// toy slots and sound switches. The data manager keeps the loaded one as userInfo_Cache; parts
// change its fields in place and ask the manager to store it again.
//
// Every field is a shared pointer; null means the stored text lacked it or held it unreadable
// (DefaultCheck fills it).
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "save/ISaveData.h"
#include "save/SaveReader.h"
#include "save/SaveType.h"
#include "save/ToyData.h"
#include "save/UserSoundInfo.h"
#include "sdb/UISkinType.h"

namespace KQ {

class UserInfo : public ISaveData<UserInfo> {
  public:
    /// Every field missing (the form a stored text is read into).
    UserInfo() = default;
    /// The record of a new player.
    UserInfo(int32_t beginCoin, int32_t beginBlock);
    /// The record of a new player with the start values of the common setting table.
    static UserInfo MakeDefault();

    void DefaultCheck(const UserInfo& me) override;

    nlohmann::json ToJson() const;
    /// Reads a stored text's JSON field by field (see SaveReader). A field that is absent or
    /// unreadable stays null; a member of the sound switches or of a toy slot that is absent or
    /// unreadable takes the value of `me` (its slot of the same index, else an empty slot).
    static UserInfo FromJson(const nlohmann::json& j, const UserInfo& me, SaveReader& reader);

    std::shared_ptr<SaveType<int32_t>> coin;
    std::shared_ptr<SaveType<int32_t>> block;
    std::shared_ptr<SaveType<int32_t>> highScore;
    std::shared_ptr<std::vector<int32_t>> unblockIdList;
    std::shared_ptr<UserSoundInfo> userSoundInfo;
    std::shared_ptr<SaveType<bool>> isItemUseFirst;
    std::shared_ptr<SaveType<bool>> isFirstTutorial;
    std::shared_ptr<SaveType<bool>> isFirstUseItem;
    std::shared_ptr<SaveType<int32_t>> lastDailyPopupDayOfYear;
    std::shared_ptr<SaveType<int32_t>> dailyRewardProgress;
    /// Local calendar date (year × 10000 + month × 100 + day) on which the daily reward was last
    /// granted, −1 at first. Records written before it existed lack it and keep only the day of
    /// the year above.
    std::shared_ptr<SaveType<int32_t>> lastDailyRewardDate;
    std::shared_ptr<SaveType<KQ::Sdb::UISkinType>> uiSkinType;
    std::shared_ptr<SaveType<bool>> isPlayServiceFailed;
    std::shared_ptr<SaveType<bool>> isPlayedCollectionTuto;
    std::shared_ptr<SaveType<bool>> isRotateOnce;
    std::shared_ptr<SaveType<bool>> getOnceBlock;
    std::shared_ptr<std::vector<ToyData>> toyIdList;
};

}  // namespace KQ
