/*
 * Builds the player's record, turns it into JSON and reads it back. FromJson starts from a record
 * whose fields are all null and sets those the text holds; DefaultCheck then takes a second
 * record, such as the one from MakeDefault, to supply the rest, so it belongs between reading and
 * the first use of a field. The constructor, DefaultCheck, ToJson and FromJson each name the
 * fields by hand, so a new field has to be added in all four.
 */
#include "save/UserInfo.h"

#include "save/SaveHelper.h"
#include "save/SaveJson.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"

namespace KQ {

using json = nlohmann::json;

// Allocates every field, so the result can serve as the `me` of DefaultCheck and FromJson. The two
// −1 values match no calendar day, so no day counts as already used. The toy list begins with two
// Addable and two Empty cells, none holding a toy.
UserInfo::UserInfo(int32_t beginCoin, int32_t beginBlock)
    : coin(MakeSave<int32_t>(beginCoin)),
      block(MakeSave<int32_t>(beginBlock)),
      highScore(MakeSave<int32_t>(0)),
      unblockIdList(std::make_shared<std::vector<int32_t>>()),
      userSoundInfo(std::make_shared<UserSoundInfo>(true, true)),
      isItemUseFirst(MakeSave(true)),
      isFirstTutorial(MakeSave(true)),
      isFirstUseItem(MakeSave(true)),
      lastDailyPopupDayOfYear(MakeSave<int32_t>(-1)),
      dailyRewardProgress(MakeSave<int32_t>(0)),
      lastDailyRewardDate(MakeSave<int32_t>(-1)),
      uiSkinType(MakeSave(KQ::Sdb::UISkinType::Default)),
      isPlayServiceFailed(MakeSave(false)),
      isPlayedCollectionTuto(MakeSave(false)),
      isRotateOnce(MakeSave(false)),
      getOnceBlock(MakeSave(false)),
      toyIdList(std::make_shared<std::vector<ToyData>>(std::vector<ToyData>{
          {ToyData::kNoToy, CellType::Addable},
          {ToyData::kNoToy, CellType::Addable},
          {ToyData::kNoToy, CellType::Empty},
          {ToyData::kNoToy, CellType::Empty},
      })) {}

UserInfo UserInfo::MakeDefault() {
    // Get() loads the table if it is not there yet and throws std::runtime_error when that fails,
    // so the pointer needs no null check.
    const auto* common = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    return UserInfo(common->beginCoin, common->beginBlock);
}

// Pairs each field with the same field of `me`, one whole pointer at a time. Members missing
// inside the sound switches or a toy slot are not settled here: FromJson has already given them a
// value.
void UserInfo::DefaultCheck(const UserInfo& me) {
    SaveHelper::CheckNullData(coin, me.coin);
    SaveHelper::CheckNullData(block, me.block);
    SaveHelper::CheckNullData(highScore, me.highScore);
    SaveHelper::CheckNullData(unblockIdList, me.unblockIdList);
    SaveHelper::CheckNullData(userSoundInfo, me.userSoundInfo);
    SaveHelper::CheckNullData(isItemUseFirst, me.isItemUseFirst);
    SaveHelper::CheckNullData(isFirstTutorial, me.isFirstTutorial);
    SaveHelper::CheckNullData(isFirstUseItem, me.isFirstUseItem);
    SaveHelper::CheckNullData(lastDailyPopupDayOfYear, me.lastDailyPopupDayOfYear);
    SaveHelper::CheckNullData(dailyRewardProgress, me.dailyRewardProgress);
    SaveHelper::CheckNullData(lastDailyRewardDate, me.lastDailyRewardDate);
    SaveHelper::CheckNullData(uiSkinType, me.uiSkinType);
    SaveHelper::CheckNullData(isPlayServiceFailed, me.isPlayServiceFailed);
    SaveHelper::CheckNullData(isPlayedCollectionTuto, me.isPlayedCollectionTuto);
    SaveHelper::CheckNullData(isRotateOnce, me.isRotateOnce);
    SaveHelper::CheckNullData(getOnceBlock, me.getOnceBlock);
    SaveHelper::CheckNullData(toyIdList, me.toyIdList);
}

json UserInfo::ToJson() const {
    // An explicit object, because a default-constructed json is null and FromJson expects an
    // object at the root.
    json j = json::object();
    SaveJson::PutWrapped(j, "coin", coin);
    SaveJson::PutWrapped(j, "block", block);
    SaveJson::PutWrapped(j, "highScore", highScore);
    if (unblockIdList) j["unblockIdList"] = *unblockIdList;
    if (userSoundInfo)
        j["userSoundInfo"] = {{"bgmOn", userSoundInfo->bgmOn}, {"sfxOn", userSoundInfo->sfxOn}};
    SaveJson::PutWrapped(j, "isItemUseFirst", isItemUseFirst);
    SaveJson::PutWrapped(j, "isFirstTutorial", isFirstTutorial);
    SaveJson::PutWrapped(j, "isFirstUseItem", isFirstUseItem);
    SaveJson::PutWrapped(j, "lastDailyPopupDayOfYear", lastDailyPopupDayOfYear);
    SaveJson::PutWrapped(j, "dailyRewardProgress", dailyRewardProgress);
    SaveJson::PutWrapped(j, "lastDailyRewardDate", lastDailyRewardDate);
    // The enum is stored as its number inside a "val" member: Default gives {"val": 0}. FromJson
    // maps the number back through UISkinTypeFromInt.
    if (uiSkinType) j["uiSkinType"] = {{"val", static_cast<int32_t>(uiSkinType->val)}};
    SaveJson::PutWrapped(j, "isPlayServiceFailed", isPlayServiceFailed);
    SaveJson::PutWrapped(j, "isPlayedCollectionTuto", isPlayedCollectionTuto);
    SaveJson::PutWrapped(j, "isRotateOnce", isRotateOnce);
    SaveJson::PutWrapped(j, "getOnceBlock", getOnceBlock);
    if (toyIdList) {
        // An explicit array, so an empty toy list is stored as [] and not as null, and comes back
        // as an empty list instead of a missing field.
        json list = json::array();
        for (const ToyData& t : *toyIdList) {
            list.push_back({{"toyIdx", t.toyIdx},
                            {"cellType", static_cast<int32_t>(t.cellType)},
                            {"curBlockCount", t.curBlockCount},
                            {"blockCountMax", t.blockCountMax},
                            {"toyName", t.toyName}});
        }
        j["toyIdList"] = std::move(list);
    }
    return j;
}

UserInfo UserInfo::FromJson(const json& j, const UserInfo& me, SaveReader& r) {
    UserInfo u;
    // Without an object at the root nothing is read, and the caller gets a record with every
    // pointer null.
    if (!r.Object(j, "")) return u;
    // These are the same names that ToJson writes; a key added there belongs here too.
    r.OnlyMembers(j, "",
                  {"coin", "block", "highScore", "unblockIdList", "userSoundInfo", "isItemUseFirst",
                   "isFirstTutorial", "isFirstUseItem", "lastDailyPopupDayOfYear", "dailyRewardProgress",
                   "uiSkinType", "isPlayServiceFailed", "isPlayedCollectionTuto", "isRotateOnce",
                   "getOnceBlock", "toyIdList", "lastDailyRewardDate"});
    u.coin = r.WrappedInt(j, "coin");
    u.block = r.WrappedInt(j, "block");
    u.highScore = r.WrappedInt(j, "highScore");
    u.unblockIdList = r.IntList(j, "unblockIdList");
    if (const json* v = r.Member(j, "userSoundInfo", ""); v && r.Object(*v, "userSoundInfo")) {
        const std::string p = "userSoundInfo";
        r.OnlyMembers(*v, p, {"bgmOn", "sfxOn"});
        // Each switch falls back on its own. With {"bgmOn": false} stored and both switches on in
        // `me`, the result is music off and effects on.
        const UserSoundInfo def = me.userSoundInfo ? *me.userSoundInfo : UserSoundInfo(true, true);
        u.userSoundInfo = std::make_shared<UserSoundInfo>(r.BoolMember(*v, "bgmOn", p).value_or(def.bgmOn),
                                                          r.BoolMember(*v, "sfxOn", p).value_or(def.sfxOn));
    }
    u.isItemUseFirst = r.WrappedBool(j, "isItemUseFirst");
    u.isFirstTutorial = r.WrappedBool(j, "isFirstTutorial");
    u.isFirstUseItem = r.WrappedBool(j, "isFirstUseItem");
    u.lastDailyPopupDayOfYear = r.WrappedInt(j, "lastDailyPopupDayOfYear");
    u.dailyRewardProgress = r.WrappedInt(j, "dailyRewardProgress");
    u.lastDailyRewardDate = r.WrappedInt(j, "lastDailyRewardDate");
    u.uiSkinType = r.Wrapped<KQ::Sdb::UISkinType>(j, "uiSkinType", [&r](const json& v, const std::string& p) {
        return r.Enum<KQ::Sdb::UISkinType>(v, p, [](int32_t raw) { return KQ::Sdb::UISkinTypeFromInt(raw); });
    });
    u.isPlayServiceFailed = r.WrappedBool(j, "isPlayServiceFailed");
    u.isPlayedCollectionTuto = r.WrappedBool(j, "isPlayedCollectionTuto");
    u.isRotateOnce = r.WrappedBool(j, "isRotateOnce");
    u.getOnceBlock = r.WrappedBool(j, "getOnceBlock");
    if (const json* v = r.Member(j, "toyIdList", ""); v && r.Array(*v, "toyIdList")) {
        // Created before the entries are read, so a stored empty array gives an empty list, while
        // an absent or unreadable one leaves the pointer null.
        u.toyIdList = std::make_shared<std::vector<ToyData>>();
        for (size_t i = 0; i < v->size(); ++i) {
            const std::string p = SaveReader::Index("toyIdList", i);
            const json& t = (*v)[i];
            // The slot starts as its fallback and is then overwritten member by member. If `me`
            // has the four cells of a new player, entry 1 starts as Addable without a toy, and
            // entry 4 starts as a plain ToyData, which is Empty.
            ToyData d = me.toyIdList && i < me.toyIdList->size() ? (*me.toyIdList)[i] : ToyData();
            if (r.Object(t, p)) {
                r.OnlyMembers(t, p, {"toyIdx", "cellType", "curBlockCount", "blockCountMax", "toyName"});
                d.toyIdx = r.IntMember(t, "toyIdx", p).value_or(d.toyIdx);
                d.cellType = r.EnumMember<CellType>(t, "cellType", p, [](int32_t raw) {
                                  return CellTypeFromInt(raw);
                              }).value_or(d.cellType);
                d.curBlockCount = r.IntMember(t, "curBlockCount", p).value_or(d.curBlockCount);
                d.blockCountMax = r.IntMember(t, "blockCountMax", p).value_or(d.blockCountMax);
                d.toyName = r.TextMember(t, "toyName", p).value_or(d.toyName);
            }
            // Reached even when the entry is not an object: such a slot keeps its place with its
            // fallback value, so the slots after it keep their indexes.
            u.toyIdList->push_back(std::move(d));
        }
    }
    return u;
}

}  // namespace KQ
