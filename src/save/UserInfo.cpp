#include "save/UserInfo.h"

#include "save/SaveHelper.h"
#include "save/SaveJson.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"

namespace KQ {

using json = nlohmann::json;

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
    const auto* common = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    return UserInfo(common->beginCoin, common->beginBlock);
}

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
    SaveHelper::CheckNullData(uiSkinType, me.uiSkinType);
    SaveHelper::CheckNullData(isPlayServiceFailed, me.isPlayServiceFailed);
    SaveHelper::CheckNullData(isPlayedCollectionTuto, me.isPlayedCollectionTuto);
    SaveHelper::CheckNullData(isRotateOnce, me.isRotateOnce);
    SaveHelper::CheckNullData(getOnceBlock, me.getOnceBlock);
    SaveHelper::CheckNullData(toyIdList, me.toyIdList);
}

json UserInfo::ToJson() const {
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
    if (uiSkinType) j["uiSkinType"] = {{"val", static_cast<int32_t>(uiSkinType->val)}};
    SaveJson::PutWrapped(j, "isPlayServiceFailed", isPlayServiceFailed);
    SaveJson::PutWrapped(j, "isPlayedCollectionTuto", isPlayedCollectionTuto);
    SaveJson::PutWrapped(j, "isRotateOnce", isRotateOnce);
    SaveJson::PutWrapped(j, "getOnceBlock", getOnceBlock);
    if (toyIdList) {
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

std::string UserInfo::FromJson(const json& j, UserInfo& out) {
    UserInfo r;
    const std::string error = SaveJson::Catch([&] {
        SaveJson::RequireObject(j, "");
        const auto readInt = [](const json& v, const std::string& p) { return SaveJson::Int(v, p); };
        const auto readBool = [](const json& v, const std::string& p) { return SaveJson::Bool(v, p); };
        r.coin = SaveJson::Wrapped<int32_t>(j, "coin", readInt);
        r.block = SaveJson::Wrapped<int32_t>(j, "block", readInt);
        r.highScore = SaveJson::Wrapped<int32_t>(j, "highScore", readInt);
        if (const json* v = SaveJson::Find(j, "unblockIdList")) {
            SaveJson::RequireArray(*v, "unblockIdList");
            r.unblockIdList = std::make_shared<std::vector<int32_t>>();
            for (size_t i = 0; i < v->size(); ++i) {
                r.unblockIdList->push_back(
                    SaveJson::Int((*v)[i], "unblockIdList[" + std::to_string(i) + "]"));
            }
        }
        if (const json* v = SaveJson::Find(j, "userSoundInfo")) {
            SaveJson::RequireObject(*v, "userSoundInfo");
            r.userSoundInfo = std::make_shared<UserSoundInfo>(
                SaveJson::Bool(SaveJson::Required(*v, "bgmOn", "userSoundInfo"), "userSoundInfo.bgmOn"),
                SaveJson::Bool(SaveJson::Required(*v, "sfxOn", "userSoundInfo"), "userSoundInfo.sfxOn"));
        }
        r.isItemUseFirst = SaveJson::Wrapped<bool>(j, "isItemUseFirst", readBool);
        r.isFirstTutorial = SaveJson::Wrapped<bool>(j, "isFirstTutorial", readBool);
        r.isFirstUseItem = SaveJson::Wrapped<bool>(j, "isFirstUseItem", readBool);
        r.lastDailyPopupDayOfYear = SaveJson::Wrapped<int32_t>(j, "lastDailyPopupDayOfYear", readInt);
        r.dailyRewardProgress = SaveJson::Wrapped<int32_t>(j, "dailyRewardProgress", readInt);
        r.uiSkinType =
            SaveJson::Wrapped<KQ::Sdb::UISkinType>(j, "uiSkinType", [](const json& v, const std::string& p) {
                return SaveJson::Enum<KQ::Sdb::UISkinType>(
                    v, p, [](int32_t raw) { return KQ::Sdb::UISkinTypeFromInt(raw); });
            });
        r.isPlayServiceFailed = SaveJson::Wrapped<bool>(j, "isPlayServiceFailed", readBool);
        r.isPlayedCollectionTuto = SaveJson::Wrapped<bool>(j, "isPlayedCollectionTuto", readBool);
        r.isRotateOnce = SaveJson::Wrapped<bool>(j, "isRotateOnce", readBool);
        r.getOnceBlock = SaveJson::Wrapped<bool>(j, "getOnceBlock", readBool);
        if (const json* v = SaveJson::Find(j, "toyIdList")) {
            SaveJson::RequireArray(*v, "toyIdList");
            r.toyIdList = std::make_shared<std::vector<ToyData>>();
            for (size_t i = 0; i < v->size(); ++i) {
                const std::string p = "toyIdList[" + std::to_string(i) + "]";
                const json& t = (*v)[i];
                SaveJson::RequireObject(t, p);
                ToyData d;
                d.toyIdx = SaveJson::Int(SaveJson::Required(t, "toyIdx", p), p + ".toyIdx");
                d.cellType = SaveJson::Enum<CellType>(SaveJson::Required(t, "cellType", p), p + ".cellType",
                                                      [](int32_t raw) { return CellTypeFromInt(raw); });
                d.curBlockCount =
                    SaveJson::Int(SaveJson::Required(t, "curBlockCount", p), p + ".curBlockCount");
                d.blockCountMax =
                    SaveJson::Int(SaveJson::Required(t, "blockCountMax", p), p + ".blockCountMax");
                d.toyName = SaveJson::Text(SaveJson::Required(t, "toyName", p), p + ".toyName");
                r.toyIdList->push_back(std::move(d));
            }
        }
    });
    if (error.empty()) out = std::move(r);
    return error;
}

}  // namespace KQ
