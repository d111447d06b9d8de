#include "save/GameDataManager2.h"

#include "engine/StateDump.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"

namespace KQ {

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

void GameDataManager2::SaveGameWithCaches(const GameSituation& game, std::initializer_list<DataType> caches) {
    std::vector<std::pair<std::string, std::string>> entries;
    entries.emplace_back(std::string(DataTypeName(DataType::GameSituation)), game.ToJson().dump());
    for (DataType t : caches) {
        if (t == DataType::UserInfo)
            entries.emplace_back(std::string(DataTypeName(t)), userInfo_Cache.ToJson().dump());
        else if (t == DataType::AdInfo)
            entries.emplace_back(std::string(DataTypeName(t)), adInfo_Cache.ToJson().dump());
    }
    engine::PrefStore& store = engine::PrefStore::Current();
    store.SetStrings(entries);
    store.Save();
}

void GameDataManager2::ReloadCaches() {
    if (isInitialized) LoadCaches();
}

void GameDataManager2::SetAside(const std::string& key, const std::string& text, const SaveReader& reader) {
    engine::PrefStore& store = engine::PrefStore::Current();
    std::string copyKey = key + ".corrupt";
    bool kept = false;
    for (int n = 2; store.HasKey(copyKey); ++n) {
        // the same text again (the game stopped before the mended record was stored)
        if ((kept = store.GetString(copyKey) == text)) break;
        copyKey = key + ".corrupt." + std::to_string(n);
    }
    if (!kept) {
        store.SetString(copyKey, text);
        store.Save();
    }
    engine::Log::Warning("[save] " + key + " was not taken as stored (" + reader.Summary() +
                         "); its text is kept under " + copyKey + ", the rest of the record is used");
}

}  // namespace KQ
