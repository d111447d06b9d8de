/*
 * Holds the real source tree and two small fixture trees to the include table and to the rule on
 * where functions are defined, and tests the table parser on texts written inline. The tree tests
 * turn violations into text through Texts, so a failure prints the file, the line and the refused
 * edge. Both the real tree and the include fixture are judged by the table in layers.txt, so an
 * edit there can change what either test finds. The last two tests need no files: they pass short
 * tables to LayerTable::Parse and look at its answers and errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "layers/LayerCheck.h"
#include "layers/LayerTable.h"

namespace {

namespace fs = std::filesystem;
using KQ::Test::LayerCheck;
using KQ::Test::LayerTable;

// Must be the root of the checkout: the table, the sources and both fixture trees are found by
// paths joined to it.
const fs::path kRoot = BLOCKYARD_SOURCE_DIR;

// Reads the whole file into one string, since Parse takes text and not a path. A file that cannot
// be opened yields empty text, which parses to a table with no rows and no errors.
LayerTable RealTable() {
    std::ifstream in(kRoot / "tests/layers/layers.txt");
    std::stringstream text;
    text << in.rdbuf();
    return LayerTable::Parse(text.str());
}

// Indents each entry by two spaces and ends it with a newline, so a list can follow a heading in a
// failure message; an empty list gives an empty string.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

// Keeps the order of the violations, so comparing the result with a list also checks the order in
// which they are reported.
std::vector<std::string> Texts(const std::vector<LayerCheck::Violation>& found) {
    std::vector<std::string> out;
    for (const auto& v : found) out.push_back(v.Text());
    return out;
}

TEST(Layers, SourceTreeKeepsTheTable) {
    const LayerTable table = RealTable();
    // ASSERT ends the test here on a faulty table, because refusals drawn from wrong rows would
    // only hide the real error.
    ASSERT_TRUE(table.Errors().empty()) << "tests/layers/layers.txt:\n" << Lines(table.Errors());
    const auto found = Texts(LayerCheck::CheckTree(table, kRoot));
    EXPECT_TRUE(found.empty()) << found.size() << " include(s) break the layers of tests/layers/layers.txt:\n"
                               << Lines(found);
}

// A small tree with a fault of each kind, held to the real table: every fault is named, in path
// order, and the allowed edges (a backend on SDL, a subfolder of lib, the score view cycle, a
// benchmark on the game) pass.
TEST(Layers, FixtureTreeReportsEveryBadInclude) {
    const LayerTable table = RealTable();
    ASSERT_TRUE(table.Errors().empty()) << Lines(table.Errors());
    // Adjacent literals join into one string, so the first two lines are a single violation. The
    // tail in brackets appears when the row lists single headers of the refused folder: bench may
    // include app/AutoPlayer.h, yet app/App.h is refused. The services/device entry has no line
    // number because the whole file is refused. The numbers are lines of the fixture files, so
    // moving an include there means changing it here.
    const std::vector<std::string> expected = {
        R"(bench/PuzzleBench.cpp:4: #include "app/App.h": bench -> app is not an edge of the layer table )"
        R"((of app, bench may include only app/AutoPlayer.h))",
        R"(src/engine/Clock.h:4: #include "logic/GameBoard.h": engine -> logic is not an edge of the layer table)",
        R"(src/lib/ObjectPool.h:5: #include "sdb/ShapeData.h": lib -> sdb is not an edge of the layer table )"
        R"((of sdb, lib may include only sdb/ArrayLayout.h, sdb/RandomLineCycle.h))",
        R"(src/lib/ObjectPool.h:6: #include "ui/base/KQObject.h": lib -> ui/base is not an edge of the layer table)",
        R"(src/logic/InGameData.cpp:2: #include "InGameData.h": "InGameData.h" lies in no folder of the layer table)",
        R"(src/logic/InGameData.cpp:4: #include <SDL.h>: logic -> <SDL> is not an edge of the layer table)",
        R"(src/logic/InGameData.cpp:6: #include "app/App.h": logic -> app is not an edge of the layer table)",
        R"(src/save/UserInfo.h:3: #include "save/../logic/Shape.h": save -> logic is not an edge of the layer table)",
        R"(src/services/device/ReminderText.h: the folder services/device has no row in the layer table)",
        R"(src/services/sound/SoundManager.h:3: #include "ui/base/ButtonBase.h": services/sound -> ui/base is not )"
        R"(an edge of the layer table)",
        R"(src/types/IntVec2.h:5: #include "sdb/GameSetting.h": types -> sdb is not an edge of the layer table)",
    };
    // Compares the full list, so an unexpected extra violation fails the test just as a lost one
    // does.
    EXPECT_EQ(Texts(LayerCheck::CheckTree(table, kRoot / "tests/layers/fixture")), expected);
}

TEST(Layers, EveryFunctionIsDefinedInTheFolderOfItsHeader) {
    const auto found = Texts(LayerCheck::CheckDefinitions(kRoot));
    EXPECT_TRUE(found.empty()) << found.size() << " function(s) defined away from their header's folder:\n"
                               << Lines(found);
}

// A member defined with another folder's class, and a free function defined in another folder
// than its header, are named; the definitions in the header's own folder, a call, and a helper
// of the same name in an unnamed namespace pass.
TEST(Layers, FixtureTreeReportsEveryFunctionDefinedAwayFromItsHeader) {
    const std::vector<std::string> expected = {
        "src/logic/toy/ToyCollection.cpp:5: FreeToyCell is defined in logic/toy, away from the folder of the "
        "header that declares it (src/lib/GameUtil.h)",
        "src/ui/goods/GoodsBar.cpp:22: GameUtil::UpdateNewCoin is defined in ui/goods, away from the folder "
        "of "
        "its class's header (src/lib/GameUtil.h)",
    };
    EXPECT_EQ(Texts(LayerCheck::CheckDefinitions(kRoot / "tests/layers/fixture-definitions")), expected);
}

TEST(Layers, TableAllowsRowsHeadersAndListedCycles) {
    // The cycle line is valid because top already lists mid, so mid -> top closes a loop. Two rows
    // of * are needed to show that such rows may not include each other.
    const LayerTable table = LayerTable::Parse(
        "low:\n"
        "low/sub: low  # a row inside a row\n"
        "mid: low/sub low/Value.h <SDL>\n"
        "top: mid <libav>\n"
        "all: *\n"
        "alsoAll: *\n"
        "cycle mid -> top: the reason\n");
    ASSERT_TRUE(table.Errors().empty()) << Lines(table.Errors());
    // low/sub/deeper has no row of its own and falls back to its nearest parent, low/sub, not to
    // low; low/other finds only low.
    EXPECT_EQ(table.RowOf("low/sub/deeper"), "low/sub");
    EXPECT_EQ(table.RowOf("low/other"), "low");
    EXPECT_EQ(table.RowOf("nowhere"), "");
    struct Case {
        const char* from;
        const char* include;
        bool allowed;
    };
    // Edges are not transitive: top lists mid and mid lists low/sub, yet top may not include
    // low/sub/X.h. A subfolder with a row of its own is a separate row, so low may not include
    // low/sub/X.h. Listing low/Value.h opens that header alone, so low/Other.h stays refused.
    const Case cases[] = {
        {"mid", "low/sub/X.h", true},  {"mid", "low/Value.h", true},  {"mid", "low/Other.h", false},
        {"mid", "top/X.h", true},      {"top", "low/sub/X.h", false}, {"low", "low/sub/X.h", false},
        {"low/sub", "low/X.h", true},  {"all", "top/X.h", true},      {"top", "all/X.h", false},
        {"all", "alsoAll/X.h", false}, {"low", "low/X.h", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(!table.RefuseQuoted(c.from, c.include).has_value(), c.allowed)
            << c.from << " -> " << c.include;
    // RefuseAngled returns the reason for a refusal, so false here means the include is allowed.
    // SDL_ttf.h falls under <SDL> and libswscale under <libav>, a standard header such as vector
    // needs no entry, and a row of * has both libraries.
    EXPECT_FALSE(table.RefuseAngled("mid", "SDL_ttf.h"));
    EXPECT_TRUE(table.RefuseAngled("top", "SDL.h"));
    EXPECT_FALSE(table.RefuseAngled("top", "vector"));
    EXPECT_FALSE(table.RefuseAngled("all", "SDL.h"));
    EXPECT_FALSE(table.RefuseAngled("top", "libavcodec/avcodec.h"));
    EXPECT_TRUE(table.RefuseAngled("mid", "libswscale/swscale.h"));
}

TEST(Layers, TableRefusesFaultsOfItsOwn) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text holds one fault, paired with the part of the message that must appear. In the
    // third case the second row a is dropped as a duplicate before its entries are read, so it is
    // not also reported for listing itself. In "a: *" with "b: a" the star gives a an edge to b,
    // which closes the cycle without b being named.
    const Case cases[] = {
        {"a: b\n", "line 1: b (in the row a) is not a folder of the table"},
        {"a:\n\na:\n", "line 3: the row a is listed twice (first on line 1)"},
        {"a:\na: a\n", "line 2: the row a is listed twice"},
        {"a: a\n", "line 1: the row a lists itself"},
        {"a: b\nb: c\nc: a\n", "folder cycle a -> b -> c -> a"},
        {"a:\nb: *\na: b\n", "line 3: the row a is listed twice"},
        {"a: *\nb: a\n", "folder cycle"},
        {"a:\nb: a\ncycle a -> b:\n", "line 3: the cycle a -> b needs its reason"},
        {"a:\nb:\ncycle a -> b: because\n", "line 3: the cycle a -> b closes no cycle: put b in the row a"},
        {"a:\nb: a\ncycle b -> a: because\n", "line 3: the cycle b -> a is an edge of the row b already"},
        {"a:\ncycle a -> c: because\n", "line 2: c (in a cycle line) is not a folder of the table"},
        {"a:\nb: a\ncycle a b: because\n", "line 3: a cycle line is"},
        {"a b\n", "line 1: expected"},
        {"a: b/X.h\n", "line 1: b/X.h (in the row a) lies in no folder of the table"},
        {"a: a/X.h\n", "line 1: the row a lists its own header a/X.h"},
        {"a: <X>\n", "line 1: \"<X>\" is neither a folder, a header, *, <SDL> nor <libav>"},
    };
    for (const Case& c : cases) {
        const auto errors = LayerTable::Parse(c.text).Errors();
        bool found = false;
        // A substring match in any of the errors is enough, so the wanted text may leave out the
        // line number or the end of the message.
        for (const auto& e : errors) found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << "table:\n" << c.text << "wanted: " << c.error << "\ngot:\n" << Lines(errors);
    }
}

}  // namespace
