#include "save/GameDataManager2.h"

#include "engine/StateDump.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"

namespace KQ {

using json = nlohmann::json;

namespace {

constexpr DataType kAllTypes[] = {DataType::UserInfo, DataType::AdInfo, DataType::GameSituation};

/// "" when `j` is a sound record of `type`.
std::string CheckRecord(DataType type, const json& j) {
    switch (type) {
        case DataType::UserInfo: {
            UserInfo r;
            return UserInfo::FromJson(j, r);
        }
        case DataType::AdInfo: {
            AdInfo r;
            return AdInfo::FromJson(j, r);
        }
        case DataType::GameSituation: {
            GameSituation r;
            return GameSituation::FromJson(j, r);
        }
    }
    return "unknown record";
}

}  // namespace

void GameDataManager2::InitGameDataManager2() {
    if (KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get()->isReset) {
        engine::PrefStore::Current().DeleteAll();
        engine::PrefStore::Current().Save();
    }
    LoadCaches();
    isInitialized = true;
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        out["bestScore"] = userInfo_Cache.highScore ? userInfo_Cache.highScore->val : 0;
        out["coin"] = userInfo_Cache.coin ? userInfo_Cache.coin->val : 0;
        out["block"] = userInfo_Cache.block ? userInfo_Cache.block->val : 0;
    });
}

void GameDataManager2::LoadCaches() {
    userInfo_Cache = InitData(DataType::UserInfo, UserInfo::MakeDefault());
    adInfo_Cache = InitData(DataType::AdInfo, AdInfo::MakeDefault());
}

void GameDataManager2::SaveCache(DataType dataType) {
    switch (dataType) {
        case DataType::UserInfo:
            SaveDataToJson(dataType, userInfo_Cache);
            break;
        case DataType::AdInfo:
            SaveDataToJson(dataType, adInfo_Cache);
            break;
        case DataType::GameSituation:
            break;
    }
}

void GameDataManager2::SetAside(const std::string& key, const std::string& text, const std::string& error) {
    engine::PrefStore& store = engine::PrefStore::Current();
    store.SetString(key + ".corrupt", text);
    store.Save();
    engine::Log::Warning("[save] " + key + " is unsound (" + error + "); kept under " + key +
                         ".corrupt, the default record is used");
}

json GameDataManager2::ExportSave() const {
    engine::PrefStore& store = engine::PrefStore::Current();
    json out = json::object();
    for (DataType type : kAllTypes) {
        const std::string key = DataTypeName(type);
        if (!store.HasKey(key)) continue;
        json j = json::parse(store.GetString(key), nullptr, false);
        if (j.is_discarded()) {
            engine::Log::Warning("[save] " + key + " is not JSON text and is left out of the export");
            continue;
        }
        out[key] = std::move(j);
    }
    return out;
}

bool GameDataManager2::ValidateSave(const json& file, std::string& error) {
    if (!file.is_object()) {
        error = "the save file is not a JSON object";
        return false;
    }
    for (auto it = file.begin(); it != file.end(); ++it) {
        bool known = false;
        for (DataType type : kAllTypes) {
            if (it.key() != DataTypeName(type)) continue;
            known = true;
            const std::string why = CheckRecord(type, it.value());
            if (!why.empty()) {
                error = it.key() + ": " + why;
                return false;
            }
        }
        if (!known) {
            error = "unknown record \"" + it.key() + "\"";
            return false;
        }
    }
    error.clear();
    return true;
}

void GameDataManager2::ImportSave(const json& file) {
    engine::PrefStore& store = engine::PrefStore::Current();
    for (DataType type : kAllTypes) {
        const std::string key = DataTypeName(type);
        if (file.contains(key)) store.SetString(key, file.at(key).dump());
    }
    store.Save();
    if (isInitialized) LoadCaches();
}

}  // namespace KQ
