// Every term the game uses is in every language's table, and every term of a table is used.
//
// The uses are found by reading the sources and the content tables, so that a new screen's texts
// are covered the day they are written:
// - code: the string literals passed as the term to a call named after a term (Term, SetTerm,
//   TermText, a local `term(...)`, ...) and to Localize::On; when the term passed is a name
//   rather than a literal, the literals that name is given in the same file pair (a variable, a
//   literal array, a field of an aggregate written out in braces);
// - content: the values of the table fields that code passes to such a call (the toy table's
//   `toyName`), and of any table field named after a term.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool IsIdentChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `name` holds "term" as a word of its own: term, Term, SetTerm, titleTerm, kTerms,
// desc_term — not determine or terminate.
bool NamesATerm(const std::string& name) {
    for (size_t at = 0; at + 4 <= name.size(); ++at) {
        const bool upper = name.compare(at, 4, "Term") == 0, lower = name.compare(at, 4, "term") == 0;
        if (!upper && !lower) continue;
        if (lower && at > 0 && name[at - 1] != '_') continue;
        size_t end = at + 4;
        if (end < name.size() && name[end] == 's') ++end;
        if (end == name.size() || name[end] == '_' || std::isupper(static_cast<unsigned char>(name[end])))
            return true;
    }
    return false;
}

// A source file with its comments blanked (lines kept) and its string literals found.
struct Source {
    std::string path;  // relative to the source folder
    std::string text;  // comments replaced by spaces
    struct Literal {
        size_t begin, end;  // the quotes included
        std::string value;
    };
    std::vector<Literal> literals;

    int LineOf(size_t pos) const {
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
    }
    std::string Where(size_t pos) const { return path + ":" + std::to_string(LineOf(pos)); }
    const Literal* LiteralAt(size_t pos) const {
        for (const auto& l : literals)
            if (l.begin == pos) return &l;
        return nullptr;
    }
};

Source Read(const fs::path& file, const std::string& relative) {
    Source s{relative, ReadFile(file), {}};
    std::string& t = s.text;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t.compare(i, 2, "//") == 0) {
            while (i < t.size() && t[i] != '\n') t[i++] = ' ';
        } else if (t.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(t.find("*/", i + 2), t.size() - 2) + 2;
            for (; i < end; ++i)
                if (t[i] != '\n') t[i] = ' ';
            --i;
        } else if (t[i] == '\'') {
            // a character literal ('"' among them)
            for (++i; i < t.size() && t[i] != '\''; ++i)
                if (t[i] == '\\') ++i;
        } else if (t[i] == '"') {
            const bool raw = i > 0 && t[i - 1] == 'R';
            Source::Literal lit{i, i, {}};
            if (raw) {
                // R"delim( ... )delim": never a term, only skipped
                const size_t open = t.find('(', i);
                std::string close(1, ')');
                close.append(t, i + 1, open - i - 1);
                close.push_back('"');
                i = t.find(close, open) + close.size() - 1;
                continue;
            }
            for (++i; i < t.size() && t[i] != '"'; ++i) {
                if (t[i] == '\\') ++i;
                lit.value += t[i];
            }
            lit.end = i + 1;
            s.literals.push_back(lit);
        }
    }
    return s;
}

// The end of the bracketed part that opens at `open` ('(', '{' or '['), skipping literals.
size_t Closing(const Source& s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.text.size(); ++i) {
        if (const auto* lit = s.LiteralAt(i)) {
            i = lit->end - 1;
            continue;
        }
        const char c = s.text[i];
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']')
            if (--depth == 0) return i;
    }
    return s.text.size();
}

// The top-level parts of the list inside [open, close], split at commas.
std::vector<std::pair<size_t, size_t>> Parts(const Source& s, size_t open, size_t close) {
    std::vector<std::pair<size_t, size_t>> out;
    size_t start = open + 1;
    for (size_t i = open + 1; i < close; ++i) {
        if (const auto* lit = s.LiteralAt(i)) {
            i = lit->end - 1;
        } else if (s.text[i] == '(' || s.text[i] == '{' || s.text[i] == '[') {
            i = Closing(s, i);
        } else if (s.text[i] == ',') {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    out.emplace_back(start, close);
    return out;
}

std::string Trim(const std::string& t) {
    const size_t b = t.find_first_not_of(" \t\r\n"), e = t.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
}

struct Use {
    std::string term, where;
};

// The literals of [b, e) that stand at its top level, not inside a call of their own (a
// condition's two answers count: `lack ? "lackCoinTitle" : "storeTitle"`).
void TopLiterals(const Source& s, size_t b, size_t e, std::vector<Use>& out) {
    for (size_t i = b; i < e; ++i) {
        if (const auto* lit = s.LiteralAt(i)) {
            out.push_back({lit->value, s.Where(i)});
            i = lit->end - 1;
        } else if (s.text[i] == '(' || s.text[i] == '[') {
            i = Closing(s, i);
        }
    }
}

// The name an argument reads its term from: the last name of `cell->toyName`, `kind.term`,
// `captions[i]`, `Name()`; empty when the argument is not such a read.
std::string NameRead(std::string arg) {
    arg = Trim(arg);
    while (!arg.empty() && (arg.back() == ']' || arg.back() == ')')) {
        const char close = arg.back(), open = close == ']' ? '[' : '(';
        const size_t at = arg.rfind(open);
        if (at == std::string::npos) return {};
        if (close == ')' && at + 1 != arg.size() - 1) return {};  // a call with arguments
        arg = Trim(arg.substr(0, at));
    }
    size_t b = arg.size();
    while (b > 0 && IsIdentChar(arg[b - 1])) --b;
    const std::string name = arg.substr(b);
    // a read: the name alone or the last member of a chain, not a declaration (`const T& name`)
    const std::string before = Trim(arg.substr(0, b));
    auto endsWith = [&](const std::string& tail) {
        return before.size() >= tail.size() &&
               before.compare(before.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (!before.empty() && before != "*" && !endsWith(".") && !endsWith("->") && !endsWith("::")) return {};
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return {};
    return name;
}

// Where `name` is given literals in `s`: `name = "x"`, `name{"x"}`, `name("x")`,
// `name[] = {"x", "y"}`, `name = {...}`.
void LiteralsGivenTo(const Source& s, const std::string& name, std::vector<Use>& out) {
    const std::string& t = s.text;
    for (size_t at = t.find(name); at != std::string::npos; at = t.find(name, at + 1)) {
        if ((at > 0 && IsIdentChar(t[at - 1])) || IsIdentChar(t[at + name.size()])) continue;
        size_t i = at + name.size();
        auto skip = [&] {
            while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
        };
        skip();
        if (i < t.size() && t[i] == '[') {
            i = Closing(s, i) + 1;
            skip();
        }
        const bool assigned = i < t.size() && t[i] == '=' && t[i + 1] != '=';
        if (assigned) {
            ++i;
            skip();
        }
        if (i >= t.size()) continue;
        if (assigned && t[i] != '{') {
            // the expression up to its end: `= "x"`, `= lack ? "x" : "y"`
            size_t end = i;
            for (; end < t.size() && t[end] != ';' && t[end] != ',' && t[end] != ')' && t[end] != '}';
                 ++end) {
                if (const auto* lit = s.LiteralAt(end))
                    end = lit->end - 1;
                else if (t[end] == '(' || t[end] == '[' || t[end] == '{')
                    end = Closing(s, end);
            }
            TopLiterals(s, i, end, out);
        } else if (t[i] == '{' || t[i] == '(') {
            const size_t close = Closing(s, i);
            for (const auto& [b, e] : Parts(s, i, close)) {
                const std::string part = Trim(t.substr(b, e - b));
                if (!part.empty() && part.front() == '"' && part.back() == '"') TopLiterals(s, b, e, out);
            }
        }
    }
}

// The data fields of the structs declared in `s`, in order: name → (struct, index).
std::map<std::string, std::pair<std::string, size_t>> StructFields(const Source& s) {
    std::map<std::string, std::pair<std::string, size_t>> out;
    const std::string& t = s.text;
    for (size_t at = t.find("struct "); at != std::string::npos; at = t.find("struct ", at + 1)) {
        if (at > 0 && IsIdentChar(t[at - 1])) continue;
        size_t i = at + 7;
        const size_t nameBegin = i;
        while (i < t.size() && IsIdentChar(t[i])) ++i;
        const std::string structName = t.substr(nameBegin, i - nameBegin);
        const size_t open = t.find_first_of("{;", i);
        if (structName.empty() || open == std::string::npos || t[open] != '{') continue;
        const size_t close = Closing(s, open);
        size_t index = 0, stmt = open + 1;
        for (size_t j = open + 1; j < close; ++j) {
            if (t[j] == '{' || t[j] == '(') {
                // a member function or a default in braces: a function has its parentheses first
                const bool function = t[j] == '(';
                j = Closing(s, j);
                if (function) {
                    const size_t body = t.find_first_of(";{", j);
                    j = body != std::string::npos && t[body] == '{' ? Closing(s, body) : body;
                    stmt = j + 1;
                }
                continue;
            }
            if (t[j] != ';') continue;
            std::string decl = Trim(t.substr(stmt, j - stmt));
            stmt = j + 1;
            if (const size_t eq = decl.find('='); eq != std::string::npos) decl = Trim(decl.substr(0, eq));
            size_t e = decl.size();
            while (e > 0 && IsIdentChar(decl[e - 1])) --e;
            if (e == decl.size() || e == 0 || decl.find(':') == decl.size() - 1) continue;
            if (decl.compare(0, 6, "using ") == 0 || decl.compare(0, 7, "static ") == 0) continue;
            out[decl.substr(e)] = {structName, index++};
        }
    }
    return out;
}

// The literals written as field `index` of the brace lists made for `structName` in `s`:
// `return {"itemlackDesc", ...}` and `ToastKind{"itemlackDesc", ...}`.
void AggregateLiterals(const Source& s, const std::string& structName, size_t index, std::vector<Use>& out) {
    const std::string& t = s.text;
    for (size_t open = t.find('{'); open != std::string::npos; open = t.find('{', open + 1)) {
        size_t b = open;
        while (b > 0 && std::isspace(static_cast<unsigned char>(t[b - 1]))) --b;
        size_t w = b;
        while (w > 0 && IsIdentChar(t[w - 1])) --w;
        const std::string before = t.substr(w, b - w);
        if (before != "return" && before != structName) continue;
        const size_t close = Closing(s, open);
        const auto parts = Parts(s, open, close);
        if (index >= parts.size()) continue;
        const auto [pb, pe] = parts[index];
        const std::string part = Trim(t.substr(pb, pe - pb));
        if (!part.empty() && part.front() == '"' && part.back() == '"') TopLiterals(s, pb, pe, out);
    }
}

struct Content {
    std::string file;  // relative to the resources
    std::string field;
    std::string value;
};

// Every string value of every field of the content tables (not the term tables themselves).
std::vector<Content> ContentFields(const fs::path& resources) {
    std::vector<Content> out;
    for (const auto& entry : fs::recursive_directory_iterator(resources)) {
        if (entry.path().extension() != ".json") continue;
        const std::string relative = fs::relative(entry.path(), resources).generic_string();
        if (relative.rfind("Loc/", 0) == 0) continue;
        const nlohmann::json j = nlohmann::json::parse(ReadFile(entry.path()), nullptr, false);
        std::vector<std::pair<std::string, const nlohmann::json*>> todo{{"", &j}};
        while (!todo.empty()) {
            const auto [field, node] = todo.back();
            todo.pop_back();
            if (node->is_object()) {
                for (const auto& [k, v] : node->items()) todo.emplace_back(k, &v);
            } else if (node->is_array()) {
                for (const auto& v : *node) todo.emplace_back(field, &v);
            } else if (node->is_string() && !field.empty()) {
                out.push_back({relative, field, node->get<std::string>()});
            }
        }
    }
    return out;
}

struct Scan {
    std::map<std::string, std::vector<std::string>> uses;  // term → where
    void Add(const Use& u) {
        if (u.term.empty()) return;
        auto& where = uses[u.term];
        if (std::find(where.begin(), where.end(), u.where) == where.end()) where.push_back(u.where);
    }
};

Scan ScanGame(const fs::path& sourceDir, const fs::path& resources) {
    std::map<std::string, std::vector<Source>> units;  // "ui/goods/InfoToast" → its .h and .cpp
    for (const auto& entry : fs::recursive_directory_iterator(sourceDir / "src")) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string relative = fs::relative(entry.path(), sourceDir).generic_string();
        auto stem = relative.substr(0, relative.size() - ext.string().size());
        units[stem].push_back(Read(entry.path(), relative));
    }
    const std::vector<Content> content = ContentFields(resources);
    Scan scan;
    std::set<std::string> contentFieldsRead;
    for (const auto& [stem, sources] : units) {
        std::map<std::string, std::pair<std::string, size_t>> fields;
        for (const auto& s : sources) fields.merge(StructFields(s));
        // the term `name` reads: what the unit gives it, or the content field of that name
        auto resolve = [&](const std::string& name, const std::string& where) {
            std::vector<Use> found;
            for (const auto& s : sources) LiteralsGivenTo(s, name, found);
            if (const auto f = fields.find(name); f != fields.end())
                for (const auto& s : sources) AggregateLiterals(s, f->second.first, f->second.second, found);
            for (const auto& u : found) scan.Add(u);
            for (const auto& c : content)
                if (c.field == name) {
                    scan.Add({c.value, "resources/" + c.file + " (" + c.field + ", read at " + where + ")"});
                    contentFieldsRead.insert(c.field);
                }
        };
        for (const auto& s : sources) {
            const std::string& t = s.text;
            for (size_t i = 0; i < t.size(); ++i) {
                if (const auto* lit = s.LiteralAt(i)) {
                    i = lit->end - 1;
                    continue;
                }
                if (!IsIdentChar(t[i]) || (i > 0 && IsIdentChar(t[i - 1]))) continue;
                size_t e = i;
                while (e < t.size() && IsIdentChar(t[e])) ++e;
                const std::string name = t.substr(i, e - i);
                size_t open = e;
                while (open < t.size() && std::isspace(static_cast<unsigned char>(t[open]))) ++open;
                const bool localizeOn = name == "On" && i >= 10 && t.compare(i - 10, 10, "Localize::") == 0;
                if (open < t.size() && t[open] == '(' && (localizeOn || NamesATerm(name))) {
                    const size_t close = Closing(s, open);
                    const auto parts = Parts(s, open, close);
                    const size_t index = localizeOn ? 1 : 0;
                    if (index < parts.size()) {
                        const auto [b, e2] = parts[index];
                        std::vector<Use> literal;
                        TopLiterals(s, b, e2, literal);
                        for (const auto& u : literal) scan.Add(u);
                        if (literal.empty())
                            if (const std::string read = NameRead(t.substr(b, e2 - b)); !read.empty())
                                resolve(read, s.Where(b));
                    }
                }
                i = e - 1;
            }
        }
    }
    // a content field named after a term names one wherever it is read
    for (const auto& c : content)
        if (NamesATerm(c.field) && !contentFieldsRead.count(c.field))
            scan.Add({c.value, "resources/" + c.file + " (" + c.field + ")"});
    return scan;
}

TEST(TermCoverage, EveryTermUsedIsInEveryTableAndEveryTableTermIsUsed) {
    const fs::path resources = BLOCKYARD_RESOURCES;
    const Scan scan = ScanGame(BLOCKYARD_SOURCE_DIR, resources);
    ASSERT_FALSE(scan.uses.empty()) << "the scan found no term at all";

    for (const std::string code : {"en", "de", "ko"}) {
        const std::string file = "Loc/" + code + ".json";
        const nlohmann::json table = nlohmann::json::parse(ReadFile(resources / file), nullptr, false);
        ASSERT_TRUE(table.is_object()) << file;
        for (const auto& [term, where] : scan.uses) {
            if (table.contains(term)) continue;
            std::string at;
            for (const auto& w : where) at += "\n    " + w;
            ADD_FAILURE() << "term \"" << term << "\" is missing from " << file << "; used at" << at;
        }
        for (const auto& [term, text] : table.items())
            EXPECT_TRUE(scan.uses.count(term) > 0) << "term \"" << term << "\" of " << file
                                                   << " is used by nothing in src/ or the content tables";
    }
}

// The scan itself on a small made-up game: every way of naming a term it must follow, and the
// names it must leave alone.
TEST(TermCoverage, TheScanFollowsLiteralsNamesArraysAggregatesAndContent) {
    const fs::path dir = fs::path(testing::TempDir()) / "term-scan";
    fs::remove_all(dir);
    fs::create_directories(dir / "src" / "ui");
    fs::create_directories(dir / "resources" / "Sdb");
    std::ofstream(dir / "src" / "ui" / "Card.h") << R"(
struct Kind {
    std::string term;
    float time = 1.f;
    int Twice() const { return 2; }
};
std::string Term(const std::string& term);  // a declaration names nothing
)";
    std::ofstream(dir / "src" / "ui" / "Card.cpp") << R"(
// Term("inAComment")
Kind KindOf(int k) {
    if (k) return {"aggregateTerm", 2.f};
    return Kind{"otherAggregate", 1.f};
}
void Build(engine::Text& t, const Row& row, bool lack) {
    KQ::Util::Localize::On(t, "onTerm").SetValue("3");
    KQ::Util::Localization::Term("plainTerm", std::to_string(4));
    const char* captions[] = {"arrayTerm1", "arrayTerm2"};
    t.SetText(Localization::Term(captions[1]));
    std::string titleTerm = lack ? "lackTerm" : "fullTerm";
    Localize::Of(t)->SetTerm(titleTerm);
    Localize::On(t, row.toyName);
    auto term = [](const std::string& x) { return x; };
    t.SetText(term("lambdaTerm"));
    t.SetText(TermText(KindOf(1).term));
    determine("notATerm");
    Log("alsoNotATerm");
    t.SetText(Localization::Term(Pick("insideACall")));
}
)";
    std::ofstream(dir / "resources" / "Sdb" / "Toys.json")
        << R"({"toys": [{"toyName": "toy_a", "label": "notATermEither"}, {"toyName": "toy_b"}],
               "unlockDescTerm": "contentTerm"})";
    const Scan scan = ScanGame(dir, dir / "resources");
    std::set<std::string> found;
    for (const auto& [term, where] : scan.uses) found.insert(term);
    EXPECT_EQ(found, (std::set<std::string>{"aggregateTerm", "otherAggregate", "onTerm", "plainTerm",
                                            "arrayTerm1", "arrayTerm2", "lackTerm", "fullTerm", "toy_a",
                                            "toy_b", "lambdaTerm", "contentTerm"}));
    ASSERT_TRUE(scan.uses.count("toy_a"));
    EXPECT_NE(scan.uses.at("toy_a").front().find("Sdb/Toys.json (toyName, read at src/ui/Card.cpp:14)"),
              std::string::npos)
        << scan.uses.at("toy_a").front();
    ASSERT_TRUE(scan.uses.count("onTerm"));
    EXPECT_EQ(scan.uses.at("onTerm").front(), "src/ui/Card.cpp:8");
    fs::remove_all(dir);
}

}  // namespace
