#pragma once
// The player's saved record (key "UserInfo"): coins, toy blocks, best score, progress flags,
// toy slots and sound switches. The data manager keeps the loaded one as userInfo_Cache; parts
// change its fields in place and ask the manager to store it again.
//
// Every field is a shared pointer; null means the stored text lacked it or held it unreadable
// (DefaultCheck fills it).
#include <cstdint>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "save/ISaveData.h"
#include "save/SaveReader.h"
#include "save/SaveType.h"
#include "save/ToyData.h"
#include "save/UserSoundInfo.h"
#include "sdb/UISkinType.h"

namespace KQ::Sdb {
struct CommonSetting;
struct ToyCollectionSetting;
struct ShapeArray;
}  // namespace KQ::Sdb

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

    /// What each stored field may hold. A value outside takes its default (and the text is kept
    /// aside). The bounds that depend on a table come from it; without the table only the
    /// bounds of the field's kind hold.
    struct Domains {
        IntDomain coin = IntDomain::Count();
        IntDomain block = IntDomain::Count();
        IntDomain highScore = IntDomain::Count();
        /// Shape ids of the catalogue, each announced once at most.
        IntDomain shapeId = IntDomain::Count();
        size_t maxUnblockIds = 4096;
        /// -1 (never) or a day of the year.
        IntDomain dayOfYear{1, 366, -1};
        /// Days collected in the row: 0 .. the days of the reward row.
        IntDomain dailyRewardProgress = IntDomain::Count();
        // lastDailyRewardDate: -1 or a calendar date of the clock's years (checked apart).
        /// A cell with a toy holds a toy of the table; a free cell holds none (-999). A cell's
        /// counts are never negative and its count is never above its maximum.
        IntDomain toyIdx = IntDomain::Count();
        /// The cells a collection can have: the four of a new player, the first toy's, and two
        /// per toy of the table.
        size_t maxToyCells = 4096;
        /// The blocks that complete each toy of the table.
        std::vector<int32_t> toyTotals;

        static Domains FromTables(const KQ::Sdb::CommonSetting* common,
                                  const KQ::Sdb::ToyCollectionSetting* toys,
                                  const KQ::Sdb::ShapeArray* shapes);
        /// From the tables in place now.
        static Domains Current();
    };

    nlohmann::json ToJson() const;
    /// Reads a stored text's JSON field by field (see SaveReader). A field that is absent or
    /// unreadable stays null; a member of the sound switches or of a toy slot that is absent or
    /// unreadable takes the value of `me` (its slot of the same index, else an empty slot).
    static UserInfo FromJson(const nlohmann::json& j, const UserInfo& me, SaveReader& reader);
    /// The same against `domains`.
    static UserInfo FromJson(const nlohmann::json& j, const UserInfo& me, SaveReader& reader,
                             const Domains& domains);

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
    /// The language chosen in the settings: a shipped language code, or empty to follow the
    /// system's (the default; records stored before the choice existed lack it).
    std::shared_ptr<SaveType<std::string>> language;

  private:
    /// One toy cell, members absent or unreadable from `def`. A cell with a toy that is not in
    /// the table becomes a free (Addable) cell.
    static ToyData ReadToyCell(const nlohmann::json& t, const std::string& path, ToyData def,
                               SaveReader& reader, const Domains& domains);
};

}  // namespace KQ
