/*
 * Loads the user and ad records into caches at start-up and writes records back to the preference
 * store as JSON text. InitGameDataManager2 goes in order: an optional erase, LoadCaches, which
 * ends by checking the tutorial flag against the progress found, then the digest of the stored
 * game and the dump hook. SaveCache stores one cached record; SaveGameWithCaches stores the game
 * record together with chosen caches. SetAside keeps the original of a text that was not taken as
 * it stood, before the mended record replaces it.
 */
#include "save/GameDataManager2.h"

#include <cstdint>
#include <cstdio>

#include "engine/Log.h"
#include "engine/StateDump.h"
#include "save/UserStockKeeper.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "types/GameEndState.h"

namespace KQ {

GameDataManager2::GameDataManager2() {
    UserStockKeeper::InstallIfNone();
}

void GameDataManager2::InitGameDataManager2() {
    // Comes before LoadCaches, so that after an erase the records are created from their defaults
    // and not read from the old store.
    if (KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get()->isReset) {
        engine::PrefStore::Current().DeleteAll();
        engine::PrefStore::Current().Save();
    }
    LoadCaches();
    isInitialized = true;
    // which stored game this run starts from (a test compares it with the last one a killed run
    // reported stored)
    digestAtStart_ = StoredGameDigest();
    if (!digestAtStart_.empty()) {
        // Parsing with exceptions off gives a discarded value for bad text; DescribeGame turns
        // that into an empty string.
        nlohmann::json j = nlohmann::json::parse(
            engine::PrefStore::Current().GetString(DataTypeName(DataType::GameSituation)), nullptr, false);
        engine::Log::Info("loaded GameSituation digest=" + digestAtStart_ + DescribeGame(j));
    }
    // Runs at each dump, so the first digest is that of the moment while the AtStart one stays
    // fixed. A null field is shown as 0.
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        out["bestScore"] = userInfo_Cache.highScore ? userInfo_Cache.highScore->val : 0;
        out["coin"] = userInfo_Cache.coin ? userInfo_Cache.coin->val : 0;
        out["block"] = userInfo_Cache.block ? userInfo_Cache.block->val : 0;
        out["gameSituationDigest"] = StoredGameDigest();
        out["gameSituationDigestAtStart"] = digestAtStart_;
    });
}

std::string GameDataManager2::Digest(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    // The bytes are taken as unsigned, since a sign-extended one would change the upper bits of
    // the hash. The multiplication is meant to wrap at 64 bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    // Sixteen digits, zero-padded, and the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string GameDataManager2::StoredGameDigest() {
    engine::PrefStore& store = engine::PrefStore::Current();
    const std::string key(DataTypeName(DataType::GameSituation));
    return store.HasKey(key) ? Digest(store.GetString(key)) : std::string();
}

// Each part starts with a space so that it can be appended to a log line, as in " score=120". The
// type tests come before get, which would throw on a value of another kind.
std::string GameDataManager2::DescribeGame(const nlohmann::json& record) {
    if (!record.is_object()) return "";
    const auto in = record.find("saveInGameData");
    if (in == record.end() || !in->is_object()) return "";
    const auto score = in->find("currScore");
    const auto state = in->find("gameEndState");
    std::string s;
    if (score != in->end() && score->is_number_integer())
        s += " score=" + std::to_string(score->get<long long>());
    if (state != in->end() && state->is_number_integer())
        if (auto st = GameEndStateFromInt(state->get<long long>()))
            s += " state=" + std::string(GameEndStateName(*st));
    return s;
}

void GameDataManager2::ReportStoredGame(const nlohmann::json& record, const std::string& text) {
    // Counted even when the log is off, while the digest is worked out only for a line that will
    // be written.
    ++storedGameCount_;
    if (!engine::Log::Enabled()) return;
    engine::Log::Info("stored GameSituation #" + std::to_string(storedGameCount_) +
                      " digest=" + Digest(text) + DescribeGame(record));
}

void GameDataManager2::LoadCaches() {
    userInfo_Cache = InitData(DataType::UserInfo, UserInfo::MakeDefault());
    adInfo_Cache = InitData(DataType::AdInfo, AdInfo::MakeDefault());
    // Needs both caches filled, as it judges progress from the user and the ad record.
    ReleaseLessonForPlayers();
}

// Looks at the loaded records first and parses the stored game only when they show nothing. One
// completed toy is not enough, two are; a single toy still being filled is. A game text that does
// not parse to an object counts as no progress.
bool GameDataManager2::ShowsProgress(const UserInfo& user, const AdInfo& ad, const std::string& storedGame) {
    if (user.highScore && user.highScore->val > 0) return true;
    if (ad.gameEndCount && ad.gameEndCount->val > 0) return true;
    // the collection's tutorial gives a new player the first toy, complete: anything beyond it
    // was earned in games
    if (user.toyIdList) {
        int done = 0;
        for (const ToyData& cell : *user.toyIdList) {
            if (cell.cellType == CellType::Toy) return true;
            if (cell.cellType == CellType::ToyDone) ++done;
        }
        if (done > 1) return true;
    }
    // a stored game that is under way: a dealt tray, a block on the board, points or lines
    const nlohmann::json game = nlohmann::json::parse(storedGame, nullptr, false);
    if (!game.is_object()) return false;
    if (auto tray = game.find("shapeDataList"); tray != game.end() && tray->is_array() && !tray->empty())
        return true;
    if (auto in = game.find("saveInGameData"); in != game.end() && in->is_object())
        for (const char* key : {"currScore", "breakLineCount", "gameEndState"})
            if (auto v = in->find(key); v != in->end() && v->is_number() && v->get<double>() != 0)
                return true;
    if (auto board = game.find("boardData"); board != game.end() && board->is_array())
        for (const auto& column : *board)
            if (column.is_array())
                for (const auto& cell : column)
                    if (cell.is_object())
                        if (auto t = cell.find("onBlockType");
                            t != cell.end() && t->is_number() && t->get<double>() != 0)
                            return true;
    return false;
}

void GameDataManager2::ReleaseLessonForPlayers() {
    auto& flag = userInfo_Cache.isFirstTutorial;
    // Once the flag has been cleared and stored, later loads return here, so the record is not
    // written again.
    if (!flag || !flag->val) return;
    engine::PrefStore& store = engine::PrefStore::Current();
    const std::string key(DataTypeName(DataType::GameSituation));
    const std::string game = store.HasKey(key) ? store.GetString(key) : std::string();
    if (!ShowsProgress(userInfo_Cache, adInfo_Cache, game)) return;
    flag->val = false;
    SaveCache(DataType::UserInfo);
    engine::Log::Info("[ZD] a player who has played already: no first-game lesson");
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
    const nlohmann::json record = game.ToJson();
    // Has to stay the first entry: its text is taken from the front of the list for the report
    // below. GameSituation among `caches` is ignored, so it is not added twice.
    entries.emplace_back(std::string(DataTypeName(DataType::GameSituation)), record.dump());
    for (DataType t : caches) {
        if (t == DataType::UserInfo)
            entries.emplace_back(std::string(DataTypeName(t)), userInfo_Cache.ToJson().dump());
        else if (t == DataType::AdInfo)
            entries.emplace_back(std::string(DataTypeName(t)), adInfo_Cache.ToJson().dump());
    }
    engine::PrefStore& store = engine::PrefStore::Current();
    store.SetStrings(entries);
    store.Save();
    ReportStoredGame(record, entries.front().second);
}

void GameDataManager2::ReloadCaches() {
    if (isInitialized) LoadCaches();
}

void GameDataManager2::SetAside(const std::string& key, const std::string& text, const SaveReader& reader) {
    engine::PrefStore& store = engine::PrefStore::Current();
    std::string copyKey = key + ".corrupt";
    bool kept = false;
    // Looks for a free key or an equal copy. If "AdInfo.corrupt" and "AdInfo.corrupt.2" hold other
    // texts, the loop ends with "AdInfo.corrupt.3"; if one holds this very text, it stops there
    // with `kept` set and writes nothing.
    for (int n = 2; store.HasKey(copyKey); ++n) {
        // the same text again (the game stopped before the mended record was stored)
        if ((kept = store.GetString(copyKey) == text)) break;
        copyKey = key + ".corrupt." + std::to_string(n);
    }
    if (!kept) {
        store.SetString(copyKey, text);
        // Saved before LoadDataFromJson writes the mended record over the original key, so a run
        // that ends in between still has the old text.
        store.Save();
    }
    // say only what happened: a text that did not parse gave nothing to use
    const std::string used =
        reader.Parsed() ? "the rest of the record is used" : "the record starts from its defaults";
    engine::Log::Warning("[save] " + key + " was not taken as stored (" + reader.Summary() + "); its text " +
                         (kept ? "was kept before under " : "is kept under ") + copyKey + ", " + used);
}

}  // namespace KQ
