/*
 * Finds the include lines of source files and asks a LayerTable whether each is allowed. CheckTree
 * gathers and sorts the files, works out the folder of each and hands its text to CheckFile, which
 * turns refusals into Violations. The text is scanned line by line without evaluating conditions,
 * so an include in an inactive #if block is held to the table too.
 */
#include "layers/LayerCheck.h"

#include <algorithm>
#include <fstream>

namespace KQ::Test {

namespace fs = std::filesystem;

namespace {

/// The include target of a preprocessor line with its delimiters ("\"a/b.h\"", "<SDL.h>"), or "".
std::string IncludeOf(const std::string& line) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    // "#include_next" passes this test but is dropped below, as the character after the seven
    // letters is neither blank nor a delimiter.
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return {};
    // Text after the closing delimiter is left out: #include "a/b.h" // x gives "a/b.h" with its
    // quotes.
    const auto end = line.find(line[i] == '"' ? '"' : '>', i + 1);
    if (end == std::string::npos) return {};
    return line.substr(i, end - i + 1);
}

bool IsSource(const fs::path& p) {
    const auto ext = p.extension();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

}  // namespace

std::string LayerCheck::Violation::Text() const {
    if (line == 0) return file + ": " + why;
    return file + ":" + std::to_string(line) + ": #include " + include + ": " + why;
}

std::vector<LayerCheck::Violation> LayerCheck::CheckFile(const LayerTable& table,
                                                         const std::string& shownName,
                                                         const std::string& folder, std::istream& text) {
    const std::string row = table.RowOf(folder);
    // Without a row there is nothing to check against, so the whole file is one violation and its
    // text is not read.
    if (row.empty())
        return {{shownName, 0, "",
                 "the folder " + (folder.empty() ? "src" : folder) + " has no row in the layer table"}};
    std::vector<Violation> out;
    int lineNo = 0;
    for (std::string line; std::getline(text, line);) {
        ++lineNo;
        const std::string include = IncludeOf(line);
        if (include.empty()) continue;
        const std::string path = include.substr(1, include.size() - 2);
        // The opening delimiter picks the rule; an empty result means the include is allowed.
        const auto why =
            include.front() == '"' ? table.RefuseQuoted(row, path) : table.RefuseAngled(row, path);
        if (why) out.push_back({shownName, lineNo, include, *why});
    }
    return out;
}

std::vector<LayerCheck::Violation> LayerCheck::CheckTree(const LayerTable& table, const fs::path& root) {
    std::vector<fs::path> files;
    for (const char* top : {"src", "bench"}) {
        // A fixture may leave out either folder.
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same everywhere.
    std::sort(files.begin(), files.end());

    std::vector<Violation> out;
    for (const fs::path& file : files) {
        const fs::path rel = file.lexically_relative(root);
        const std::string top = rel.begin()->generic_string();
        std::string folder = rel.parent_path().generic_string();
        // Cuts off "src/", four characters. A file directly in src gets the empty folder, while
        // bench keeps its name.
        if (top == "src") folder = folder == "src" ? "" : folder.substr(4);  // src/lib/zdlib is lib/zdlib
        std::ifstream in(file);
        // Reported rather than skipped, so that an unreadable file cannot pass as one without bad
        // includes.
        if (!in) {
            out.push_back({rel.generic_string(), 0, "", "cannot be read"});
            continue;
        }
        auto found = CheckFile(table, rel.generic_string(), folder, in);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

}  // namespace KQ::Test
