#pragma once
// The save file of --export-save and --import-save: the stored records under their keys,
// {"UserInfo": ..., "AdInfo": ..., "GameSituation": ...}, each in its stored JSON form. A record
// goes into the file, and comes back from one, only when loading would take it exactly as it
// stands; a record or field the file lacks is sound (loading fills it from the defaults).
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace KQ {

class SaveFile {
  public:
    /// Larger files are refused before they are read; a save file is a few kilobytes.
    static constexpr std::uintmax_t kMaxBytes = 1 << 20;

    /// Writes the stored records to `path` (through a temporary file, so that a failed write
    /// leaves no half file). A stored record that loading would not take as it stands is left
    /// out, with one line in `leftOut` naming it and why. False, with `error`, when the file
    /// cannot be written.
    static bool Export(const std::string& path, std::vector<std::string>& leftOut, std::string& error);
    /// Reads `path` and, only when every record in it is sound, stores them. False, with one
    /// line in `error` (the store unchanged), for a file that cannot be read, is too large, is
    /// not JSON text (the line says where), is nested too deep or holds an unsound record.
    /// `stop` is asked while the file is read: when it answers true (a stop signal came) the
    /// import ends at once with nothing stored ("stopped before anything was stored").
    static bool Import(const std::string& path, std::string& error, const std::function<bool()>& stop = {});

    /// The stored records that loading would take as they stand, in their stored form; one line
    /// in `leftOut` for each of the others.
    static nlohmann::json Collect(std::vector<std::string>& leftOut);
    /// "" when `file` is an object of sound records; else one line naming the record and its
    /// first fault ("GameSituation: boardData[2][5].onBlockType: unknown value 7").
    static std::string Check(const nlohmann::json& file);
    /// Stores every record of a checked file; a running data manager loads its caches again.
    static void Store(const nlohmann::json& file);
};

}  // namespace KQ
