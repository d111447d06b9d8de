#pragma once
// Content loaded by path: "Sdb/GameSetting" → <root>/Sdb/GameSetting.json. The root is the
// "resources" folder next to the executable unless --resources names one.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Resources {
  public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    /// Finds "resources" next to the executable (or one folder up); false when there is none.
    static bool FindRootNear(const std::filesystem::path& executable);
    /// The text of <root>/<path>.json, or nothing when the file is missing or unreadable.
    static std::optional<std::string> LoadText(const std::string& path, const std::string& ext = ".json");
    /// The whole content of any file (a path of the machine, not of the resources), or nothing
    /// when it cannot be read (missing, a folder, a read error).
    static std::optional<std::string> ReadFile(const std::filesystem::path& file);
    static std::filesystem::path PathOf(const std::string& path, const std::string& ext = ".json");
    /// The DejaVu Sans font file (regular or bold) from fonts-dejavu-core.
    static std::filesystem::path FontFile(bool bold);
};

}  // namespace engine
