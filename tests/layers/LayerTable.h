#pragma once
// The allowed include edges between source folders, read from a layer table (tests/layers/layers.txt):
// which row a folder belongs to and whether a file of one folder may include a given header.
// Reading a table also checks it: unknown names, a cycle edge without a reason or that closes no
// cycle, and any folder cycle the table does not list are errors.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace KQ::Test {

class LayerTable {
  public:
    /// Reads a table. Every fault of the text is put in Errors() as "line N: ...".
    static LayerTable Parse(const std::string& text);

    const std::vector<std::string>& Errors() const { return errors_; }

    /// The row `folder` belongs to: the longest row name that is `folder` or one of its parents
    /// ("lib/zdlib" is "lib"); empty when there is none.
    std::string RowOf(const std::string& folder) const;

    /// Why a file of row `fromRow` may not write `#include "path"`; nothing when it may.
    std::optional<std::string> RefuseQuoted(const std::string& fromRow, const std::string& path) const;
    /// Why a file of row `fromRow` may not write `#include <path>`; only the SDL and the video
    /// libraries' headers are held.
    std::optional<std::string> RefuseAngled(const std::string& fromRow, const std::string& path) const;

  private:
    struct Row {
        int line = 0;
        std::set<std::string> rows;     // rows whose headers it may include
        std::set<std::string> headers;  // single headers of other rows it may include
        bool anything = false;          // every row but the other rows of *
        bool sdl = false;
        bool libav = false;  // the video libraries
    };

    void ParseLine(int lineNo, const std::string& line);
    void CheckNames();
    void CheckCycles();
    /// The rows `from` reaches by row edges alone (cycle lines left out), `from` included.
    std::set<std::string> Reach(const std::string& from) const;
    std::vector<std::string> RowEdges(const std::string& from) const;
    void Error(int lineNo, const std::string& what);

    std::map<std::string, Row> rows_;
    struct Cycle {
        int line = 0;
        std::string reason;
    };
    std::map<std::pair<std::string, std::string>, Cycle> cycles_;
    std::vector<std::string> errors_;
};

}  // namespace KQ::Test
