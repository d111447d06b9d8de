/*
 * Reads a source tree as plain lines of text, without parsing C++, and reports includes that the
 * layer table refuses and functions defined away from the folder of the header that declares them.
 * For includes, each file's path is turned into a folder of the table and its lines are checked
 * against that folder's row. For definitions, a first pass over the headers maps class and
 * function names to the headers that hold them, and a second pass looks up what each file defines.
 * Functions and namespaces are recognised only when they begin in the first column, so the result
 * depends on the layout of the code.
 */
#include "layers/LayerCheck.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <string>

namespace KQ::Test {

namespace fs = std::filesystem;

namespace {

/// The include target of a preprocessor line with its delimiters ("\"a/b.h\"", "<SDL.h>"), or "".
std::string IncludeOf(const std::string& line) {
    // Blanks may stand before and after the '#', so `  # include "a/b.h"  // x` gives "\"a/b.h\"".
    // A commented-out include does not start with '#', and an include of a macro name has no
    // delimiter; both give "".
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || (line[i] != '"' && line[i] != '<')) return {};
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
    if (include.empty()) return file + ":" + std::to_string(line) + ": " + why;
    return file + ":" + std::to_string(line) + ": #include " + include + ": " + why;
}

std::vector<LayerCheck::Violation> LayerCheck::CheckFile(const LayerTable& table,
                                                         const std::string& shownName,
                                                         const std::string& folder, std::istream& text) {
    // A folder without a row ends the check with a single finding, before any text is read: there
    // are no rules to hold its includes against.
    const std::string row = table.RowOf(folder);
    if (row.empty())
        return {{shownName, 0, "",
                 "the folder " + (folder.empty() ? "src" : folder) + " has no row in the layer table"}};
    std::vector<Violation> out;
    int lineNo = 0;
    for (std::string line; std::getline(text, line);) {
        ++lineNo;
        const std::string include = IncludeOf(line);
        if (include.empty()) continue;
        // IncludeOf returns both delimiters or nothing, so there are at least two characters here
        // and the subtraction cannot wrap.
        const std::string path = include.substr(1, include.size() - 2);
        const auto why =
            include.front() == '"' ? table.RefuseQuoted(row, path) : table.RefuseAngled(row, path);
        if (why) out.push_back({shownName, lineNo, include, *why});
    }
    return out;
}

std::vector<LayerCheck::Violation> LayerCheck::CheckTree(const LayerTable& table, const fs::path& root) {
    std::vector<fs::path> files;
    for (const char* top : {"src", "bench"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    std::vector<Violation> out;
    for (const fs::path& file : files) {
        const fs::path rel = file.lexically_relative(root);
        const std::string top = rel.begin()->generic_string();
        std::string folder = rel.parent_path().generic_string();
        // The 4 is the length of "src/". A file directly in src gets the empty folder, while one
        // below bench keeps its whole path, such as bench/micro.
        if (top == "src") folder = folder == "src" ? "" : folder.substr(4);  // src/lib/zdlib is lib/zdlib
        std::ifstream in(file);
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

// ---------------------------------------------------------------- where functions are defined

namespace KQ::Test {

namespace {

bool IsIdent(char c) {
    // The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text can
    // be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The character after the word must not continue an identifier: "structure" does not start with
// the word "struct". For the same reason "TEST" does not cover "TEST_F", which needs its own entry
// in the list below.
bool StartsWithWord(const std::string& line, const char* word) {
    const size_t n = std::char_traits<char>::length(word);
    return line.compare(0, n, word) == 0 && (line.size() == n || !IsIdent(line[n]));
}

/// A first-column line that can open a declaration or definition of a function: not blank,
/// not a comment, directive, brace or one of the keywords that open something else.
bool CanDeclareFunction(const std::string& line) {
    // An indented line fails here, which keeps calls inside function bodies and members inside
    // classes out of the check. '[' lets a leading attribute such as [[nodiscard]] through.
    if (line.empty() || !(IsIdent(line[0]) || line[0] == '[' || line[0] == '~')) return false;
    for (const char* word : {"class", "struct", "enum", "union", "namespace", "using", "template", "typedef",
                             "static_assert", "return", "friend", "static", "extern", "inline", "constexpr",
                             "consteval", "TEST", "TEST_F", "TEST_P"})
        if (StartsWithWord(line, word)) return false;
    return true;
}

/// The declarator before the first "(" of a first-column line, split at "::": {"GameUtil",
/// "UpdateNewCoin"}. Empty when the line has no "(", when nothing (no return type) precedes an
/// unqualified name, or when an "=" comes first (an initialised variable).
std::vector<std::string> DeclaratorOf(const std::string& line, bool& hasReturnType) {
    // Works backwards from the parenthesis: in "void GameUtil::UpdateNewCoin(int n)" it stands at
    // 28 and the name begins at 5, with "void" before it as the return type. A missing return type
    // is told through hasReturnType, not refused, since constructors have none. The early returns
    // leave that flag untouched, so callers set it to false first.
    const size_t paren = line.find('(');
    if (paren == std::string::npos || paren == 0) return {};
    // Without an "=" find gives npos, the largest size_t, so the comparison is false and the line
    // goes on.
    if (line.find('=') < paren) return {};
    size_t begin = paren;
    while (begin > 0 && (IsIdent(line[begin - 1]) || line[begin - 1] == ':' || line[begin - 1] == '~'))
        --begin;
    const std::string token = line.substr(begin, paren - begin);
    if (token.empty() || token.find("operator") != std::string::npos) return {};
    hasReturnType = line.find_first_not_of(" \t*&", 0) < begin;
    std::vector<std::string> parts;
    for (size_t at = 0; at <= token.size();) {
        const size_t next = token.find("::", at);
        parts.push_back(token.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 2;
    }
    // A leading or trailing "::" leaves an empty part, which rejects the whole name.
    for (const auto& part : parts)
        if (part.empty() || (!IsIdent(part[0]) && part[0] != '~')) return {};
    return parts;
}

/// The class or struct a header line defines ("class GoodsBar : public ..."), "" when none (a
/// forward declaration, an enum class, anything else).
std::string ClassDefinedBy(const std::string& line) {
    // Indented lines count here, so nested classes are found too. "enum class" starts with another
    // word and drops out.
    const size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) return {};
    const std::string rest = line.substr(at);
    size_t name = std::string::npos;
    if (StartsWithWord(rest, "class"))
        name = 5;
    else if (StartsWithWord(rest, "struct"))
        name = 6;
    if (name == std::string::npos) return {};
    name = rest.find_first_not_of(' ', name);
    if (name == std::string::npos) return {};
    if (rest.compare(name, 2, "[[") == 0) {
        const size_t close = rest.find("]]", name);
        if (close == std::string::npos) return {};
        name = rest.find_first_not_of(' ', close + 2);
        if (name == std::string::npos) return {};
    }
    size_t end = name;
    while (end < rest.size() && IsIdent(rest[end])) ++end;
    if (end == name) return {};
    const size_t semi = rest.find(';', end);
    const size_t brace = rest.find('{', end);
    // Whichever comes first decides: "struct P { int x; };" is a definition, "class P;" is not.
    // With neither on the line, the body is taken to open on a later one.
    if (semi != std::string::npos && (brace == std::string::npos || semi < brace))
        return {};  // declared only
    return rest.substr(name, end - name);
}

// "ui/goods/GoodsBar.cpp" gives "ui/goods"; a file directly in src gives "".
std::string FolderOf(const std::string& srcRelative) {
    const auto slash = srcRelative.rfind('/');
    return slash == std::string::npos ? std::string() : srcRelative.substr(0, slash);
}

struct SourceFile {
    std::string rel;     // below src/: "ui/goods/GoodsBar.cpp"
    std::string folder;  // "ui/goods"
    bool header = false;
    // Kept in memory because headers are gone through twice, once for what they declare and once
    // for what they define.
    std::vector<std::string> lines;
};

}  // namespace

std::vector<LayerCheck::Violation> LayerCheck::CheckDefinitions(const fs::path& root) {
    std::vector<SourceFile> files;
    if (fs::is_directory(root / "src"))
        for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
            if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
            SourceFile f;
            f.rel = entry.path().lexically_relative(root / "src").generic_string();
            f.folder = FolderOf(f.rel);
            const auto ext = entry.path().extension();
            f.header = ext == ".h" || ext == ".hpp";
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) f.lines.push_back(line);
            files.push_back(std::move(f));
        }
    std::sort(files.begin(), files.end(),
              [](const SourceFile& a, const SourceFile& b) { return a.rel < b.rel; });

    // what the headers declare: classes with a body, and functions at namespace level
    std::map<std::string, std::set<std::string>> classHeaders, functionHeaders;
    for (const SourceFile& f : files) {
        if (!f.header) continue;
        for (const std::string& line : f.lines) {
            if (const std::string cls = ClassDefinedBy(line); !cls.empty()) classHeaders[cls].insert(f.rel);
            // A line with a brace defines the function in the header itself, so it is not recorded
            // as a declaration to be defined elsewhere.
            if (!CanDeclareFunction(line) || line.find('{') != std::string::npos) continue;
            bool hasReturnType = false;
            const auto parts = DeclaratorOf(line, hasReturnType);
            // A macro call such as "MACRO(x)" has no return type and so is not taken for a
            // function.
            if (parts.size() == 1 && hasReturnType) functionHeaders[parts[0]].insert(f.rel);
        }
    }
    // One header in the folder is enough: when several headers hold the same name, a definition
    // beside any of them is accepted.
    const auto anyInFolder = [](const std::set<std::string>& headers, const std::string& folder) {
        return std::any_of(headers.begin(), headers.end(),
                           [&](const std::string& h) { return FolderOf(h) == folder; });
    };
    const auto names = [](const std::set<std::string>& headers) {
        std::string out;
        for (const auto& h : headers) out += (out.empty() ? "src/" : ", src/") + h;
        return out;
    };

    std::vector<Violation> out;
    for (const SourceFile& f : files) {
        std::set<std::string> included;
        std::vector<bool> namespaces;  // open namespaces, true for an unnamed one
        int lineNo = 0;
        for (const std::string& line : f.lines) {
            ++lineNo;
            if (const std::string include = IncludeOf(line); include.size() > 2 && include.front() == '"')
                included.insert(include.substr(1, include.size() - 2));
            if (StartsWithWord(line, "namespace") && line.find('{') != std::string::npos) {
                // 9 is the length of "namespace": with nothing but blanks and the brace after it,
                // the namespace is unnamed. "namespace KQ::Test {" makes one entry, as one closing
                // line ends it.
                namespaces.push_back(line.find_first_not_of(" {", 9) == std::string::npos);
                continue;
            }
            // Relies on the closing comment being written exactly so; a bare "}" leaves the
            // namespace open for the lines that follow.
            if (line.rfind("}  // namespace", 0) == 0) {
                if (!namespaces.empty()) namespaces.pop_back();
                continue;
            }
            if (!CanDeclareFunction(line)) continue;
            bool hasReturnType = false;
            const auto parts = DeclaratorOf(line, hasReturnType);
            const std::string shown = "src/" + f.rel;
            if (parts.size() >= 2) {
                // The part before the last is the class: "KQ::GameUtil::F" looks up "GameUtil". A
                // qualifier that no header defines as a class, such as a namespace, is passed
                // over.
                const std::string& cls = parts[parts.size() - 2];
                const auto it = classHeaders.find(cls);
                if (it == classHeaders.end() || anyInFolder(it->second, f.folder)) continue;
                out.push_back(
                    {shown, lineNo, "",
                     cls + "::" + parts.back() + " is defined in " + (f.folder.empty() ? "src" : f.folder) +
                         ", away from the folder of its class's header (" + names(it->second) + ")"});
            } else if (parts.size() == 1 && hasReturnType && !f.header) {
                // A function in an unnamed namespace is local to its file, so a header declaring
                // the same name means another function.
                if (std::find(namespaces.begin(), namespaces.end(), true) != namespaces.end()) continue;
                const std::string statementEnd = line.substr(line.find('('));
                // "int F();" is skipped, while "int F() { return 1; }" has a brace and goes on, as
                // does a line whose body or parameters follow below.
                if (statementEnd.find(';') != std::string::npos &&
                    statementEnd.find('{') == std::string::npos)
                    continue;  // a declaration
                const auto it = functionHeaders.find(parts[0]);
                if (it == functionHeaders.end() || anyInFolder(it->second, f.folder)) continue;
                // Free functions of one name can exist in several places, so a header counts only
                // if this file includes it, spelled by its path below src/. A file that includes
                // none of them is taken to define a function of its own.
                std::set<std::string> declaring;
                for (const auto& h : it->second)
                    if (included.count(h)) declaring.insert(h);
                if (declaring.empty()) continue;
                out.push_back({shown, lineNo, "",
                               parts[0] + " is defined in " + (f.folder.empty() ? "src" : f.folder) +
                                   ", away from the folder of the header that declares it (" +
                                   names(declaring) + ")"});
            }
        }
    }
    return out;
}

}  // namespace KQ::Test
