#pragma once
// Holds the #include lines of the sources to a LayerTable: every .h/.cpp under src/ (its folder is
// its path below src/) and under bench/ (the folder "bench"), each refused include with its file,
// line and the edge it would add. It also finds functions defined away from the folder of the
// header that declares them (which the include table alone cannot see: a folder may then need
// another folder to link).
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "layers/LayerTable.h"

namespace KQ::Test {

class LayerCheck {
  public:
    struct Violation {
        std::string file;     // as shown: "src/lib/KQObjectHooks.cpp"
        int line = 0;         // 1-based; 0 when the whole file is refused
        std::string include;  // the include as written, "\"ui/base/KQObject.h\"" or "<SDL.h>"; ""
                              // for a definition out of place
        std::string why;

        /// "src/lib/KQObjectHooks.cpp:3: #include "ui/base/KQObject.h": lib -> ui/base is not ..."
        std::string Text() const;
    };

    /// Checks the source tree under `root` (a checkout, or a fixture laid out like one), in path order.
    static std::vector<Violation> CheckTree(const LayerTable& table, const std::filesystem::path& root);

    /// Every function under src/ defined outside the folder of the header that declares it: a
    /// member `Class::Func(` whose class is declared (with a body) only in headers of other
    /// folders, or a free function declared in a header of another folder that the defining file
    /// includes (and in no header of its own folder). Read from the text as formatted here:
    /// definitions and namespace-level declarations start in the first column, namespaces are
    /// closed with a "}  // namespace" line; helpers inside an unnamed namespace are skipped.
    static std::vector<Violation> CheckDefinitions(const std::filesystem::path& root);

    /// Checks one file of `folder` (its folder, as a row name would read: "lib/zdlib", "bench").
    static std::vector<Violation> CheckFile(const LayerTable& table, const std::string& shownName,
                                            const std::string& folder, std::istream& text);
};

}  // namespace KQ::Test
