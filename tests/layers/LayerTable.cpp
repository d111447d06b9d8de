/*
 * Parses the layer table into rows and cycle lines, checks it, and then answers whether an include
 * is allowed. Parse reads line by line and collects faults in errors_ instead of stopping at the
 * first. Names are checked once all lines are read, and cycles only if nothing was wrong until
 * then, because the graph walk looks rows up with at() and needs every name to exist. RefuseQuoted
 * and RefuseAngled also use at(), so their fromRow must be the name of a row, such as a non-empty
 * result of RowOf.
 */
#include "layers/LayerTable.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

namespace KQ::Test {

namespace {

// Counts \r as blank, so a table with CRLF line ends reads the same as one with plain newlines.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Gives "low/sub" for "low/sub/X.h" and an empty string when there is no slash; RowOf relies on
// that empty string to end its climb.
std::string DirOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string{} : path.substr(0, slash);
}

// Looks for the dot only from the last slash on, so a dot in a parent folder does not make an
// entry a header.
bool IsHeader(const std::string& entry) {
    const auto slash = entry.rfind('/');
    return entry.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
}

// The refused characters are those with a meaning in the table, and the dot, which marks a header.
// A slash at either end is refused too, as DirOf never yields such a name for a relative path.
bool IsFolderName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.back() != '/' &&
           name.find_first_of(" \t*<>:.") == std::string::npos;
}

}  // namespace

LayerTable LayerTable::Parse(const std::string& text) {
    LayerTable t;
    std::istringstream in(text);
    int lineNo = 0;
    // Blank and comment lines are counted too, so the numbers in the errors match the file.
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        t.ParseLine(lineNo, line);
    }
    // Has to wait for the last line, since a row may list a folder whose own row comes further
    // down.
    t.CheckNames();
    if (t.errors_.empty()) t.CheckCycles();
    return t;
}

void LayerTable::Error(int lineNo, const std::string& what) {
    errors_.push_back("line " + std::to_string(lineNo) + ": " + what);
}

void LayerTable::ParseLine(int lineNo, const std::string& raw) {
    // Without a '#', find returns npos and substr keeps the whole line.
    const std::string line = Trim(raw.substr(0, raw.find('#')));
    if (line.empty()) return;
    // Splits at the first colon, so the reason of a cycle line may contain colons itself.
    const auto colon = line.find(':');
    if (colon == std::string::npos) {
        Error(lineNo, "expected \"FOLDER: ...\" or \"cycle FROM -> TO: reason\"");
        return;
    }
    const std::string head = Trim(line.substr(0, colon));
    const std::string rest = Trim(line.substr(colon + 1));

    // rfind with position 0 tests only the start of the string. The space is part of the prefix,
    // so a row named just "cycle" is still read as a row.
    if (head.rfind("cycle ", 0) == 0) {
        const std::string edge = head.substr(6);
        const auto arrow = edge.find("->");
        // A missing arrow leaves both names empty, which IsFolderName refuses, so one message
        // covers a missing arrow and a bad name.
        const std::string from = arrow == std::string::npos ? "" : Trim(edge.substr(0, arrow));
        const std::string to = arrow == std::string::npos ? "" : Trim(edge.substr(arrow + 2));
        if (!IsFolderName(from) || !IsFolderName(to)) {
            Error(lineNo, "a cycle line is \"cycle FROM -> TO: reason\"");
            return;
        }
        if (rest.empty()) {
            Error(lineNo, "the cycle " + from + " -> " + to + " needs its reason after the colon");
            return;
        }
        // emplace does not overwrite, so the first of two equal cycle lines keeps its line and
        // reason.
        if (!cycles_.emplace(std::pair{from, to}, Cycle{lineNo, rest}).second)
            Error(lineNo, "the cycle " + from + " -> " + to + " is listed twice");
        return;
    }

    if (!IsFolderName(head)) {
        Error(lineNo, "\"" + head + "\" is not a folder name");
        return;
    }
    // The first row stands and the second is dropped with all its entries; they are not merged.
    if (rows_.count(head) != 0) {
        Error(lineNo, "the row " + head + " is listed twice (first on line " +
                          std::to_string(rows_.at(head).line) + ")");
        return;
    }
    Row row;
    row.line = lineNo;
    // An unknown word adds an error but does not stop the loop, so several bad entries in a row
    // are all reported.
    for (const std::string& entry : Words(rest)) {
        if (entry == "*")
            row.anything = true;
        else if (entry == "<SDL>")
            row.sdl = true;
        else if (entry == "<libav>")
            row.libav = true;
        else if (IsHeader(entry))
            row.headers.insert(entry);
        else if (IsFolderName(entry))
            row.rows.insert(entry);
        else
            Error(lineNo, "\"" + entry + "\" is neither a folder, a header, *, <SDL> nor <libav>");
    }
    rows_.emplace(head, std::move(row));
}

void LayerTable::CheckNames() {
    for (const auto& [name, row] : rows_) {
        for (const std::string& to : row.rows) {
            if (rows_.count(to) == 0)
                Error(row.line, to + " (in the row " + name + ") is not a folder of the table");
            else if (to == name)
                Error(row.line, "the row " + name + " lists itself");
        }
        for (const std::string& header : row.headers) {
            // A header counts for the row its folder belongs to, which may be a parent: with a row
            // low and none for low/other, low/other/X.h belongs to low.
            const std::string to = RowOf(DirOf(header));
            if (to.empty())
                Error(row.line, header + " (in the row " + name + ") lies in no folder of the table");
            else if (to == name)
                Error(row.line, "the row " + name + " lists its own header " + header);
        }
    }
    for (const auto& [edge, cycle] : cycles_) {
        for (const std::string& end : {edge.first, edge.second})
            if (rows_.count(end) == 0)
                Error(cycle.line, end + " (in a cycle line) is not a folder of the table");
    }
}

// The edges used for finding cycles. A single listed header counts as an edge to its whole row, so
// a loop made through one header is found as well. Needs checked names: otherwise RowOf could put
// an empty name in the result, and at() would throw on it later.
std::vector<std::string> LayerTable::RowEdges(const std::string& from) const {
    const Row& row = rows_.at(from);
    std::vector<std::string> out;
    if (row.anything) {
        // Leaves out the other rows of * and the row itself; with them, two such rows would form a
        // cycle at once.
        for (const auto& [name, other] : rows_)
            if (!other.anything) out.push_back(name);
        return out;
    }
    // The set merges a row reached both by its name and through a header, and gives the edges in
    // name order, so errors come out the same on each run.
    std::set<std::string> to(row.rows);
    for (const std::string& header : row.headers) to.insert(RowOf(DirOf(header)));
    return {to.begin(), to.end()};
}

// In a table where top lists mid, mid lists low/sub and low/sub lists low, top reaches all four,
// itself included.
std::set<std::string> LayerTable::Reach(const std::string& from) const {
    std::set<std::string> seen{from};
    std::vector<std::string> todo{from};
    while (!todo.empty()) {
        const std::string at = todo.back();
        todo.pop_back();
        // Only a row seen for the first time is queued, so the walk ends even when the rows form a
        // loop.
        for (const std::string& to : RowEdges(at))
            if (seen.insert(to).second) todo.push_back(to);
    }
    return seen;
}

void LayerTable::CheckCycles() {
    // The rows alone must form no cycle: depth first, a row met again while still on the path
    // closes one.
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    // A std::function, since the lambda has to call itself by name.
    std::function<void(const std::string&)> visit = [&](const std::string& at) {
        state[at] = 1;
        path.push_back(at);
        for (const std::string& to : RowEdges(at)) {
            if (state[to] == 1) {
                std::string text;
                // Prints the path only from the row met again: with x, a, b on the path and an
                // edge b -> a, the text is "a -> b -> a" without x.
                for (auto it = std::find(path.begin(), path.end(), to); it != path.end(); ++it)
                    text += *it + " -> ";
                Error(rows_.at(at).line, "folder cycle " + text + to +
                                             ": an edge back up belongs in a cycle line with its reason");
            } else if (state[to] == 0) {
                visit(to);
            }
        }
        path.pop_back();
        state[at] = 2;
    };
    // Starts from every row not yet visited, since parts of the table may have no edge between
    // them.
    for (const auto& [name, unused] : rows_)
        if (state[name] == 0) visit(name);

    // Cycle lines are not among the edges walked above, so each is judged here: it must add an
    // edge the row lacks, and its target must already lead back to its start. A single header of
    // the target listed in the row does not count as having the edge.
    for (const auto& [edge, cycle] : cycles_) {
        const auto& [from, to] = edge;
        const Row& row = rows_.at(from);
        if (row.anything || row.rows.count(to) != 0)
            Error(cycle.line,
                  "the cycle " + from + " -> " + to + " is an edge of the row " + from + " already");
        else if (Reach(to).count(from) == 0)
            Error(cycle.line,
                  "the cycle " + from + " -> " + to + " closes no cycle: put " + to + " in the row " + from);
    }
}

// Climbs one folder at a time from the full path, so the first match is the longest row name.
std::string LayerTable::RowOf(const std::string& folder) const {
    for (std::string at = folder; !at.empty(); at = DirOf(at))
        if (rows_.count(at) != 0) return at;
    return {};
}

std::optional<std::string> LayerTable::RefuseQuoted(const std::string& fromRow,
                                                    const std::string& written) const {
    // "save/../logic/Shape.h" is a header of logic
    const std::string path = std::filesystem::path(written).lexically_normal().generic_string();
    // An include without a folder, such as "InGameData.h", has an empty DirOf and so no row; it is
    // refused even if the header lies beside the file.
    const std::string toRow = RowOf(DirOf(path));
    if (toRow.empty()) return "\"" + written + "\" lies in no folder of the layer table";
    if (toRow == fromRow) return std::nullopt;
    const Row& row = rows_.at(fromRow);
    // Four things allow the edge: a * row going to a row without *, a listed row, this exact
    // header, or a cycle line. The header is compared in its normalized form, so the table must
    // list it as a plain path.
    if ((row.anything && !rows_.at(toRow).anything) || row.rows.count(toRow) != 0 ||
        row.headers.count(path) != 0 || cycles_.count({fromRow, toRow}) != 0)
        return std::nullopt;
    std::string why = fromRow + " -> " + toRow + " is not an edge of the layer table";
    std::string only;
    // Collects the headers of the target row that are allowed, so the message can name them as
    // alternatives.
    for (const std::string& header : row.headers)
        if (RowOf(DirOf(header)) == toRow) only += (only.empty() ? "" : ", ") + header;
    if (!only.empty()) why += " (of " + toRow + ", " + fromRow + " may include only " + only + ")";
    return why;
}

std::optional<std::string> LayerTable::RefuseAngled(const std::string& fromRow,
                                                    const std::string& path) const {
    const Row& row = rows_.at(fromRow);
    // Tests only the start of the path, so SDL.h and SDL_ttf.h are held alike.
    if (path.rfind("SDL", 0) == 0) {
        if (row.anything || row.sdl) return std::nullopt;
        return fromRow + " -> <SDL> is not an edge of the layer table";
    }
    // the video libraries' headers: libavformat/, libavcodec/, libavutil/, libswscale/, ...
    if (path.rfind("libav", 0) == 0 || path.rfind("libsw", 0) == 0) {
        if (row.anything || row.libav) return std::nullopt;
        return fromRow + " -> <libav> is not an edge of the layer table";
    }
    // Other angled includes, such as the standard library's, are open to every row.
    return std::nullopt;
}

}  // namespace KQ::Test
