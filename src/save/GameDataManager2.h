#pragma once
// Creates, loads and stores the saved records. The user and ad records are loaded once at
// start-up into userInfo_Cache and adInfo_Cache, which every part reads and changes in place;
// whoever changes a field calls SaveCache for that record. The game record is loaded and stored
// by the in-game controller through InitData / SaveDataToJson.
//
// A stored record is read field by field (SaveReader): what is unreadable takes its default and
// everything else keeps its stored value. Whenever a text is not taken exactly as it stands (it
// does not parse, a field is null, of the wrong kind or out of its domain, a member is unknown),
// the original text is first kept under a key of its own, "<key>.corrupt", "<key>.corrupt.2",
// ... (never over an earlier copy), one warning says so, and then the mended record is stored.
#include <initializer_list>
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
#include "save/SaveReader.h"
#include "save/UserInfo.h"

namespace KQ {

class GameDataManager2 : public KQ::Util::Singleton<GameDataManager2> {
  public:
    /// Installs the stock keeper of the user record (GameUtil's coin, block and toy-cell
    /// operations) unless one is installed.
    GameDataManager2();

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
    /// ("DataType: <key>is Not Initailize!!"). A text not taken exactly as it stands is kept
    /// aside, and the mended record (what could be read, the rest from `defaultT`) is stored
    /// and returned.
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
        SaveReader reader;
        T record = ReadRecord(text, defaultT, reader);
        if (reader.Sound()) return record;
        SetAside(key, text, reader);
        record.DefaultCheck(defaultT);
        SaveDataToJson(dataType, record);
        return record;
    }

    /// Writes the record's JSON under its key and flushes the store at once.
    template <class T>
    void SaveDataToJson(DataType dataType, const T& data) {
        engine::PrefStore& store = engine::PrefStore::Current();
        const nlohmann::json j = data.ToJson();
        const std::string text = j.dump();
        store.SetString(DataTypeName(dataType), text);
        store.Save();
        if (dataType == DataType::GameSituation) ReportStoredGame(j, text);
    }

    /// Stores the cached user or ad record; for GameSituation it does nothing (the controller
    /// stores that record itself).
    void SaveCache(DataType dataType);
    /// Stores the game record and the listed cached records in one transaction: what changes
    /// together (a game's end and its count, a fresh game and its award mark) is stored together.
    void SaveGameWithCaches(const GameSituation& game, std::initializer_list<DataType> caches);

    /// Loads the caches again from the store (after an import); nothing before
    /// InitGameDataManager2.
    void ReloadCaches();

    /// Reads a stored text into a record field by field; `reader` tells what was not taken as it
    /// stands. Fields it lacks or could not read stay null (DefaultCheck fills them); a text that
    /// does not parse gives a copy of `defaultT`.
    template <class T>
    static T ReadRecord(const std::string& text, const T& defaultT, SaveReader& reader) {
        nlohmann::json j;
        if (!reader.Parse(text, j)) return OwnCopy(defaultT);
        return T::FromJson(j, defaultT, reader);
    }

    UserInfo userInfo_Cache;
    AdInfo adInfo_Cache;

    /// A stable fingerprint of a stored text (64-bit FNV-1a), as 16 lower-case hex digits. The
    /// log line of every stored game and the dump carry it, so that a later run can tell which
    /// stored game it resumed.
    static std::string Digest(const std::string& text);
    /// The digest of the game record as the store holds it now ("" when there is none).
    static std::string StoredGameDigest();

  private:
    /// A record whose fields are copies of `defaultT`'s, so that changing the returned record
    /// (the board writing into its grid) never changes the caller's default.
    template <class T>
    static T OwnCopy(const T& defaultT) {
        T copy;
        copy.DefaultCheck(defaultT);
        return copy;
    }
    /// Keeps a text that was not taken as it stands under the first free "<key>.corrupt…" key
    /// (unless one already holds exactly this text) and says so in one log line.
    static void SetAside(const std::string& key, const std::string& text, const SaveReader& reader);
    void LoadCaches();
    /// Every record stored before the lesson existed says isFirstTutorial: a player with
    /// progress (a stored game under way, a finished game counted, toys beyond the first one
    /// given, a best score) has played and is not sent into it. Stores the user record once when
    /// it changes the flag.
    void ReleaseLessonForPlayers();

  public:
    /// Whether the records and the stored game text show that the player has played.
    static bool ShowsProgress(const UserInfo& user, const AdInfo& ad, const std::string& storedGame);

  private:
    /// One log line per stored game record: "stored GameSituation #<n> digest=<hex> score=<s>
    /// state=<gameEndState>", written once the store has committed it.
    void ReportStoredGame(const nlohmann::json& record, const std::string& text);
    /// The same facts for a stored text, "" when it is not a readable game record.
    static std::string DescribeGame(const nlohmann::json& record);

    int storedGameCount_ = 0;
    /// The digest of the game record the store held at start-up.
    std::string digestAtStart_;

    bool isInitialized = false;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ
