/*
 * Maps resource names to files below one root folder, reads files whole and remembers which font
 * files to draw text with. LoadText goes through PathOf, which refuses names that leave the root,
 * and then ReadFile. The root and the font choice are process-wide state in function-local
 * statics. Until SetRoot or a successful FindRootNear runs, the root is a relative folder, so
 * lookups depend on the working directory.
 */
#include "engine/Resources.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
fs::path& RootSlot() {
    static fs::path root = "resources";
    return root;
}

bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// A relative path that stays inside the root: no "..", no root name or leading slash.
bool StaysInside(const fs::path& rel) {
    // A rooted right-hand side would make operator/ in PathOf drop the resource root.
    if (rel.empty() || rel.has_root_path()) return false;
    for (const auto& part : rel)
        if (part == "..") return false;
    return true;
}
}  // namespace

void Resources::SetRoot(const fs::path& root) {
    std::error_code ec;
    fs::path abs = fs::absolute(root, ec);
    // Stored absolute, so a later change of working directory does not move the root; if that
    // fails, the path is kept as given.
    RootSlot() = ec ? root : abs.lexically_normal();
}

const fs::path& Resources::Root() {
    return RootSlot();
}

bool Resources::FindRootNear(const fs::path& executable) {
    std::error_code ec;
    fs::path exe = fs::absolute(executable, ec);
    if (ec) exe = executable;
    const fs::path dir = exe.parent_path();
    // Tried in order, first folder wins: /opt/game/bin/app looks for /opt/game/bin/resources, then
    // /opt/game/resources.
    std::vector<fs::path> candidates{dir / "resources", dir.parent_path() / "resources"};
    // The tree this file was built from, for executables run from any build folder.
    const fs::path self(__FILE__);
    // __FILE__ can be relative, depending on how the compiler was called; three parents lead from
    // src/engine/Resources.cpp to the folder holding src.
    if (self.is_absolute())
        candidates.push_back(self.parent_path().parent_path().parent_path() / "resources");
    for (const auto& c : candidates) {
        if (IsDir(c)) {
            SetRoot(c);
            return true;
        }
    }
    return false;
}

fs::path Resources::PathOf(const std::string& path, const std::string& ext) {
    const fs::path rel = fs::path(path).lexically_normal();
    // The raw path is checked too because normalising hides "..": "a/../b" becomes "b", yet is
    // refused.
    if (!StaysInside(fs::path(path)) || !StaysInside(rel))
        throw std::invalid_argument("resource path leaves the resource folder: \"" + path + "\"");
    std::string name = rel.string();
    // "Sdb/GameSetting" gains ".json", "Sdb/GameSetting.json" stays, and "a.txt" becomes
    // "a.txt.json".
    const bool hasExt = !ext.empty() && name.size() >= ext.size() &&
                        name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
    if (!hasExt) name += ext;
    return Root() / name;
}

std::optional<std::string> Resources::LoadText(const std::string& path, const std::string& ext) {
    fs::path file;
    try {
        file = PathOf(path, ext);
    } catch (const std::invalid_argument& e) {
        Log::Warning(e.what());
        return std::nullopt;
    }
    return ReadFile(file);
}

std::optional<std::string> Resources::ReadFile(const fs::path& file) {
    // On some platforms a folder opens as a stream without error, so it is ruled out first.
    if (IsDir(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

namespace {
struct FontChoice {
    fs::path regular, bold;
    fs::path fallbackRegular, fallbackBold;
    unsigned generation = 0;
};
FontChoice& Fonts() {
    static FontChoice fonts;
    return fonts;
}
}  // namespace

fs::path Resources::FontFile(bool bold) {
    const fs::path& chosen = bold ? Fonts().bold : Fonts().regular;
    std::error_code ec;
    if (!chosen.empty()) {
        // A chosen font that is missing throws instead of quietly falling back to DejaVu.
        if (!fs::is_regular_file(chosen, ec))
            throw std::runtime_error("font file " + chosen.string() + " is missing");
        return chosen;
    }
    const fs::path file = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                               : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::is_regular_file(file, ec))
        throw std::runtime_error("font file " + file.string() + " is missing (install fonts-dejavu-core)");
    return file;
}

void Resources::SetFontFiles(const fs::path& regular, const fs::path& bold) {
    FontChoice& fonts = Fonts();
    // Setting the same pair again leaves the generation alone, so faces are not reopened for
    // nothing.
    if (fonts.regular == regular && fonts.bold == bold) return;
    fonts.regular = regular;
    fonts.bold = bold;
    ++fonts.generation;
}

void Resources::SetFallbackFontFiles(const fs::path& regular, const fs::path& bold) {
    FontChoice& fonts = Fonts();
    if (fonts.fallbackRegular == regular && fonts.fallbackBold == bold) return;
    fonts.fallbackRegular = regular;
    fonts.fallbackBold = bold;
    ++fonts.generation;
}

fs::path Resources::FallbackFontFile(bool bold) {
    // Unlike FontFile, this does not check that the file exists.
    return bold ? Fonts().fallbackBold : Fonts().fallbackRegular;
}

unsigned Resources::FontGeneration() {
    return Fonts().generation;
}

}  // namespace engine
