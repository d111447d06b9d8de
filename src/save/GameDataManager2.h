#pragma once
// Creates, loads and stores the saved records. The user and ad records are loaded once at
// start-up into userInfo_Cache and adInfo_Cache, which every part reads and changes in place;
// whoever changes a field calls SaveCache for that record. The game record is loaded and stored
// by the in-game controller through InitData / SaveDataToJson.
//
// A stored text that does not parse or does not fit its record is never thrown away: it is
// kept under "<key>.corrupt", one warning says so, and the default record is used and stored.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "lib/Singleton.h"
#include "save/AdInfo.h"
#include "save/DataType.h"
#include "save/GameSituation.h"
#include "save/UserInfo.h"

namespace KQ {

class GameDataManager2 : public KQ::Util::Singleton<GameDataManager2> {
  public:
    /// Once at start-up, before any other manager: erases the store when the common setting
    /// asks for it, then loads (or creates and stores) the user and ad records.
    void InitGameDataManager2();

    /// The record of `dataType`; when the store has none, `defaultT` is stored and a copy of it
    /// returned. Fields the stored text lacks come from `defaultT`.
    template <class T>
    T InitData(DataType dataType, const T& defaultT) {
        if (!engine::PrefStore::Current().HasKey(DataTypeName(dataType))) {
            SaveDataToJson(dataType, defaultT);
            return OwnCopy(defaultT);
        }
        T record = LoadDataFromJson(dataType, defaultT);
        record.DefaultCheck(defaultT);
        return record;
    }

    /// The record read from the store. A key that is absent fails with std::runtime_error
    /// ("DataType: <key>is Not Initailize!!"). A text that is unsound is set aside, and
    /// `defaultT` is stored and a copy of it returned.
    template <class T>
    T LoadDataFromJson(DataType dataType, const T& defaultT) {
        const std::string key = DataTypeName(dataType);
        engine::PrefStore& store = engine::PrefStore::Current();
        if (!store.HasKey(key)) {
            const std::string message = "DataType: " + key + "is Not Initailize!!";
            engine::Log::Error(message);
            throw std::runtime_error(message);
        }
        const std::string text = store.GetString(key);
        T record;
        const std::string error = ReadRecord(text, record);
        if (error.empty()) return record;
        SetAside(key, text, error);
        SaveDataToJson(dataType, defaultT);
        return OwnCopy(defaultT);
    }

    /// Writes the record's JSON under its key and flushes the store at once.
    template <class T>
    void SaveDataToJson(DataType dataType, const T& data) {
        engine::PrefStore& store = engine::PrefStore::Current();
        store.SetString(DataTypeName(dataType), data.ToJson().dump());
        store.Save();
    }

    /// Stores the cached user or ad record; for GameSituation it does nothing (the controller
    /// stores that record itself).
    void SaveCache(DataType dataType);

    /// {"UserInfo": ..., "AdInfo": ..., "GameSituation": ...}, each as stored; a key absent
    /// from the store (or holding text that is not JSON) is left out.
    nlohmann::json ExportSave() const;
    /// True when every record present in `file` is sound exactly as loading judges it; else
    /// `error` is one line naming the record and the field. Unknown members are refused too.
    static bool ValidateSave(const nlohmann::json& file, std::string& error);
    /// Stores every record of `file` (call only after ValidateSave passed). When the manager
    /// is already initialised, the caches are loaded again from the new records.
    void ImportSave(const nlohmann::json& file);

    /// Reads `text` into `record`; "" or why it is unsound.
    template <class T>
    static std::string ReadRecord(const std::string& text, T& record) {
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) return "not JSON text";
        return T::FromJson(j, record);
    }

    UserInfo userInfo_Cache;
    AdInfo adInfo_Cache;

  private:
    /// A record whose fields are copies of `defaultT`'s, so that changing the returned record
    /// (the board writing into its grid) never changes the caller's default.
    template <class T>
    static T OwnCopy(const T& defaultT) {
        T copy;
        copy.DefaultCheck(defaultT);
        return copy;
    }
    /// Keeps an unsound text under "<key>.corrupt" and says so in the log.
    static void SetAside(const std::string& key, const std::string& text, const std::string& error);
    void LoadCaches();

    bool isInitialized = false;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ
