/*
 * Moves the stored records between the preference store and one JSON file. Export gathers them
 * with Collect and writes them out; Import reads a file, runs Check on all of it and only then
 * calls Store. Both directions judge a record by running its real FromJson and looking at what the
 * SaveReader noted, so the file rules follow the loading rules by themselves.
 */
#include "save/SaveFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/PrefStore.h"
#include "save/AdInfo.h"
#include "save/DataType.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "save/SaveReader.h"
#include "save/UserInfo.h"

namespace KQ {

using json = nlohmann::json;

namespace {

// Drives Collect, Check and Store. A type added here also needs a case in ReadAs, or its record
// would pass unread as sound.
constexpr DataType kAllTypes[] = {DataType::UserInfo, DataType::AdInfo, DataType::GameSituation};

/// Reads `j` as a record of `type` exactly as loading does; only what `reader` notes matters,
/// so the defaults are empty records.
void ReadAs(DataType type, const json& j, SaveReader& reader) {
    switch (type) {
        case DataType::UserInfo:
            UserInfo::FromJson(j, UserInfo(), reader);
            break;
        case DataType::AdInfo:
            AdInfo::FromJson(j, AdInfo(), reader);
            break;
        case DataType::GameSituation:
            GameSituation::FromJson(j, GameSituation(), reader);
            break;
    }
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush belongs to the condition
        // so that a late write error, such as a full disk, is seen while the old file is still in
        // place.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f || !(f << text) || !f.flush()) {
            error = "cannot write \"" + path + "\"";
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace

bool SaveFile::Export(const std::string& path, std::vector<std::string>& leftOut, std::string& error) {
    return WriteTextFile(path, Collect(leftOut).dump(2) + "\n", error);
}

bool SaveFile::Import(const std::string& path, std::string& error, const std::function<bool()>& stop) {
    const std::string name = "\"" + path + "\"";
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream f(path, std::ios::binary);
    if (ec || !f) {
        error = "cannot read " + name;
        return false;
    }
    // Tested before the buffer is allocated, so the size of a huge file never turns into a memory
    // request. The limit is 1,048,576 bytes.
    if (size > kMaxBytes) {
        error =
            name + " is larger than " + std::to_string(kMaxBytes) + " bytes; a save file is a few kilobytes";
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    if (!f.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error = "cannot read " + name;
        return false;
    }
    const std::string stopped = "stopped before anything was stored";
    SaveReader reader;
    reader.SetStop(stop);
    json file;
    if (!reader.Parse(text, file) || !reader.Sound()) {
        error = reader.Stopped() ? stopped : name + ": " + reader.Summary(1);
        return false;
    }
    error = Check(file);
    if (!error.empty()) return false;
    // Asked once more because Check takes time too. After this point the import runs to its end,
    // so the records are not left half stored.
    if (stop && stop()) {
        error = stopped;
        return false;
    }
    Store(file);
    return true;
}

json SaveFile::Collect(std::vector<std::string>& leftOut) {
    engine::PrefStore& store = engine::PrefStore::Current();
    json out = json::object();
    for (DataType type : kAllTypes) {
        const std::string key = DataTypeName(type);
        if (!store.HasKey(key)) continue;
        // A new reader for each record keeps the faults of one from condemning the next.
        SaveReader reader;
        json j;
        if (reader.Parse(store.GetString(key), j)) ReadAs(type, j, reader);
        if (!reader.Sound()) {
            leftOut.push_back("left out " + key + ": " + reader.Summary());
            continue;
        }
        // Stores the JSON as it was parsed, not the record written out again, so the file holds
        // what the store held.
        out[key] = std::move(j);
    }
    return out;
}

// Stops at the first unsound record. An empty object passes, as a missing record is no fault.
std::string SaveFile::Check(const json& file) {
    if (!file.is_object()) return "the save file is not a JSON object";
    for (auto it = file.begin(); it != file.end(); ++it) {
        const DataType* type = nullptr;
        for (const DataType& t : kAllTypes)
            if (it.key() == DataTypeName(t)) type = &t;
        if (!type) return "unknown record \"" + it.key() + "\"";
        SaveReader reader;
        ReadAs(*type, it.value(), reader);
        if (!reader.Sound()) return it.key() + ": " + reader.Summary(1);
    }
    return {};
}

// Does no checking itself, so Check must have accepted `file`. Records the file lacks keep their
// stored value, and the caches are reloaded last so that they see the new texts.
void SaveFile::Store(const json& file) {
    engine::PrefStore& store = engine::PrefStore::Current();
    for (DataType type : kAllTypes) {
        const std::string key = DataTypeName(type);
        if (file.contains(key)) store.SetString(key, file.at(key).dump());
    }
    store.Save();
    GameDataManager2::Instance()->ReloadCaches();
}

}  // namespace KQ
