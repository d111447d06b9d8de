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
    /// The font file text is drawn with (regular or bold): DejaVu Sans from fonts-dejavu-core
    /// unless SetFontFiles named others.
    static std::filesystem::path FontFile(bool bold);
    /// Draws text with these font files from now on (a language whose script DejaVu lacks);
    /// empty paths go back to DejaVu Sans. Each change counts up FontGeneration, so the text
    /// backends reopen their faces.
    static void SetFontFiles(const std::filesystem::path& regular, const std::filesystem::path& bold);
    /// A second pair of font files for a line holding a character the chosen font lacks (the
    /// name of a language in its own script); empty: none. Counts up FontGeneration too.
    static void SetFallbackFontFiles(const std::filesystem::path& regular, const std::filesystem::path& bold);
    /// The fallback font file, empty when none is set.
    static std::filesystem::path FallbackFontFile(bool bold);
    static unsigned FontGeneration();
};

}  // namespace engine
