/*
 * Feeds the table loader JSON tables and checks what it accepts, what it refuses and what it says.
 * The fixture parses the shipped tables into a map; a case edits that map, writes it to a
 * temporary root and loads from there, expecting one error line that names the file and the field.
 * Two further tests load the shipped tables as they are and check rules about their content. The
 * loaded tables, the registry and the resource root outlive a single test, so the fixture resets
 * them on both sides. The written files are read only once the root has been switched to them, so
 * writing has to come before loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/Resources.h"
#include "lib/GameUtil.h"
#include "sdb/CommonSetting.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/SdbLoader.h"
#include "sdb/SdbManager.h"
#include "sdb/ShapeArray.h"
#include "sdb/TestDefaultSkinData.h"
#include "sdb/ToyCollectionSetting.h"
#include "sdb/UISkinData.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace KQ::Sdb;

// Each name serves as the file name under Sdb without its extension and as the key in the
// fixture's map, so the cases must use the same spelling.
const char* const kTables[] = {"GameSetting",          "CommonSetting",       "ShapeArray",
                               "ToyCollectionSetting", "TestDefaultSkinData", "UISkinData"};

// Has to cover the same six tables as kTables: one left out would stay loaded from an earlier case
// and hide what the next case wrote.
void ResetTables() {
    SdbInstance<GameSetting>::Reset();
    SdbInstance<CommonSetting>::Reset();
    SdbInstance<ShapeArray>::Reset();
    SdbInstance<ToyCollectionSetting>::Reset();
    SdbInstance<TestDefaultSkinData>::Reset();
    SdbInstance<UISkinData>::Reset();
}

// A copy of the shipped tables under a temporary root, each as JSON a case can break.
class SdbLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before Write can replace it, because TearDown has to hand the same root to the
        // next test.
        shipped = engine::Resources::Root();
        // The test name in the path keeps the tests of this fixture in separate directories.
        root = fs::temp_directory_path() /
               ("blockyard-sdb-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Sdb");
        for (const char* t : kTables) {
            // Read from the build's resource path and not from the current root. A file that
            // cannot be opened makes the parse below throw, so the test fails here instead of
            // running on an empty table.
            std::ifstream in(fs::path(BLOCKYARD_RESOURCES) / "Sdb" / (std::string(t) + ".json"));
            tables[t] = json::parse(in);
        }
        // The untouched copy from which the loops restore tables before each edit, so breaks never
        // add up from one case to the next.
        original = tables;
        ResetTables();
    }
    void TearDown() override {
        // The root is set back before the directory is removed, so it never points at deleted
        // files. This also holds for tests that set the root themselves without calling Write.
        engine::Resources::SetRoot(shipped);
        ResetTables();
        // The registry is separate from the SdbInstance tables, so ResetTables alone is not relied
        // on to clear it.
        ZDLib::Sdb::SdbManager::Instance().ResetForTests();
        fs::remove_all(root);
    }
    // Writes what the map holds now and makes it the current root. It overwrites but does not
    // delete: a table erased from the map keeps its old file unless the caller clears the
    // directory first.
    void Write() {
        // The unnamed stream is closed at the end of each statement, so the files are complete
        // before the root is switched.
        for (const auto& [name, j] : tables) std::ofstream(root / "Sdb" / (name + ".json")) << j.dump(1);
        engine::Resources::SetRoot(root);
    }

    fs::path shipped, root;
    std::map<std::string, json> tables, original;
};

// Covers structure: missing files and fields, wrong types, lists whose lengths disagree, and
// references to ids or enum values that do not exist. Each edit is meant to break one rule and
// leave the others intact, since only one error line comes back.
TEST_F(SdbLoaderTest, EveryBrokenTableStopsWithOneLineNamingFileAndField) {
    using Edit = std::function<void(std::map<std::string, json>&)>;
    struct Case {
        // Takes the whole map and not one table, so a case can also remove a file.
        Edit edit;
        // The start of the expected error; the loader may add more text after it.
        std::string line;
    };
    // Turns a slash path into a JSON pointer. Given as a plain string, the path would be taken for
    // a single key containing slashes.
    const auto at = [](const char* p) { return json::json_pointer(p); };
    const Case cases[] = {
        {[](auto& t) { t.erase("UISkinData"); }, "Sdb/UISkinData.json: table file not found"},
        {[&](auto& t) { t["GameSetting"].erase("gaugeMax"); }, "Sdb/GameSetting.json: gaugeMax is missing"},
        {[&](auto& t) { t["GameSetting"]["changeCount"] = "3"; },
         "Sdb/GameSetting.json: changeCount must be an integer"},
        {[&](auto& t) { t["GameSetting"]["specialBlockCycleDic"]["m_keys"] = {2}; },
         "Sdb/GameSetting.json: specialBlockCycleDic.m_values has 2 entries but m_keys has 1"},
        {[&](auto& t) {
             // m_keys and m_values are parallel lists. The case above shortens only the keys and
             // gets the length error (2 against 1); here the second value goes too, so the lengths
             // agree and the missing LayerBlock2 entry is what gets reported.
             t["GameSetting"]["specialBlockCycleDic"]["m_keys"] = {2};
             t["GameSetting"]["specialBlockCycleDic"]["m_values"].erase(1);
         },
         "Sdb/GameSetting.json: specialBlockCycleDic must have an entry for LayerBlock2 (3)"},
        {[&](auto& t) { t["GameSetting"]["specialBlockCycleDic"]["m_keys"][1] = 7; },
         "Sdb/GameSetting.json: specialBlockCycleDic.m_keys[1] is 7, not a OnBlockType value"},
        {[&](auto& t) {
             // Still three entries, so the count is right and only the step from 30 down to 20 is
             // wrong.
             t["GameSetting"][at("/specialBlockCycleDic/m_values/0/requireLine")] = {5, 30, 20};
         },
         "Sdb/GameSetting.json: specialBlockCycleDic.m_values[0].requireLine must be ascending"},
        {[&](auto& t) {
             // Two maxima for three requireLine bands.
             t["GameSetting"][at("/specialBlockCycleDic/m_values/1/cycleRandMaxLine")] = {14, 10};
         },
         "Sdb/GameSetting.json: specialBlockCycleDic.m_values[1].cycleRandMaxLine must have 3 entries, one "
         "per requireLine band"},
        {[&](auto& t) { t["GameSetting"][at("/gameScoreSetting/breakLineScores")] = json::array(); },
         "Sdb/GameSetting.json: gameScoreSetting.breakLineScores must not be empty"},
        {[&](auto& t) {
             // 10 is a real shape id, so the error must point at index 1, the 99.
             t["GameSetting"]["ignoreOverlapIDs"] = {10, 99};
         },
         "Sdb/GameSetting.json: ignoreOverlapIDs[1] is 99, not a shape id of Sdb/ShapeArray.json"},
        {[&](auto& t) { t["CommonSetting"]["interIntervalInGame"] = 0; },
         "Sdb/CommonSetting.json: interIntervalInGame must be from 1 to 100000000"},
        {[&](auto& t) { t["CommonSetting"]["isReset"] = 0; },
         "Sdb/CommonSetting.json: isReset must be true or false"},
        {[&](auto& t) { t["CommonSetting"]["adDisableButtonColor"].erase("a"); },
         "Sdb/CommonSetting.json: adDisableButtonColor.a is missing"},
        {[&](auto& t) { std::swap(t["ShapeArray"]["shapes"][3], t["ShapeArray"]["shapes"][4]); },
         "Sdb/ShapeArray.json: shapes[3].shapeId must be 3"},
        {[&](auto& t) { t["ShapeArray"][at("/shapes/5/requireAndFreq")] = json::array(); },
         "Sdb/ShapeArray.json: shapes[5].requireAndFreq must not be empty"},
        {[&](auto& t) { t["ShapeArray"][at("/shapes/2/shapeArr/height")] = 3; },
         "Sdb/ShapeArray.json: shapes[2].shapeArr.rows must have 3 rows (height)"},
        {[&](auto& t) {
             // Shape 2 is three cells wide; a row of two shows that the error carries the row
             // index as well as the shape index.
             t["ShapeArray"][at("/shapes/2/shapeArr/rows/1/row")] = {false, true};
         },
         "Sdb/ShapeArray.json: shapes[2].shapeArr.rows[1].row must have 3 cells (width)"},
        {[&](auto& t) { t["ShapeArray"][at("/shapes/0/requireAndFreq/1/requireLine")] = 0; },
         "Sdb/ShapeArray.json: shapes[0].requireAndFreq[1].requireLine must be above the previous band's"},
        {[&](auto& t) { t["ShapeArray"][at("/shapes/1/shapeColorId")] = 8; },
         "Sdb/ShapeArray.json: shapes[1].shapeColorId must be below 8, the gradients of "
         "Sdb/TestDefaultSkinData.json"},
        {[&](auto& t) { t["ToyCollectionSetting"][at("/toyCollectionDataArray/2")].erase("blockFillOnce"); },
         "Sdb/ToyCollectionSetting.json: toyCollectionDataArray[2].blockFillOnce is missing"},
        {[&](auto& t) { t["TestDefaultSkinData"][at("/ShapeGradient/0/endColor/g")] = 1.5; },
         "Sdb/TestDefaultSkinData.json: ShapeGradient[0].endColor.g must be between 0 and 1"},
        {[&](auto& t) {
             auto& d = t["UISkinData"][at("/uiSkins/m_values/0/skinDic")];
             // Removed from both lists to keep their lengths equal; otherwise the length mismatch
             // would be a second fault in the same table.
             d["m_keys"].erase(7);
             d["m_values"].erase(7);
         },
         "Sdb/UISkinData.json: uiSkins.m_values[0].skinDic must have a colour for FillBg (7)"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        tables = original;
        ResetTables();
        cases[i].edit(tables);
        // Write leaves old files in place, so without this a table erased by a case could still be
        // found on disk from the case before.
        fs::remove_all(root / "Sdb");
        fs::create_directories(root / "Sdb");
        Write();
        std::string error;
        EXPECT_FALSE(SdbLoader::LoadAll(error)) << "case " << i;
        // Compares only as many characters as the expected line has. A shorter error is compared
        // whole and fails.
        EXPECT_EQ(error.substr(0, cases[i].line.size()), cases[i].line) << "case " << i;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "case " << i;
        // GameSetting is checked even when another table is the broken one: a failure anywhere
        // must keep the valid tables out too.
        EXPECT_FALSE(SdbInstance<GameSetting>::IsLoaded()) << "case " << i << ": nothing is installed";
    }
}

// Covers ranges and sums on tables whose structure is sound. The directory is not cleared between
// cases because no edit here removes a table, so Write replaces all six files each time.
TEST_F(SdbLoaderTest, EveryValueOutsideItsDomainStopsStartUp) {
    // values a game cannot be played with, or whose sums overflow: each names its file and field
    using Edit = std::function<void(std::map<std::string, json>&)>;
    struct Case {
        const char* what;
        Edit edit;
        std::string line;
    };
    const auto at = [](const char* p) { return json::json_pointer(p); };
    constexpr int kIntMax = std::numeric_limits<int32_t>::max();
    // Builds a layout of one row with n filled cells whose width, height and rows agree, so
    // wide(11) breaks nothing but the size limit of 10.
    const auto wide = [](int n) {
        json row = json::array();
        for (int i = 0; i < n; ++i) row.push_back(true);
        return json{{"width", n}, {"height", 1}, {"rows", json::array({json{{"row", row}}})}};
    };
    const Case cases[] = {
        {"no shape at 0 lines",
         [&](auto& t) {
             // Moves each band up by one line: a band from 0 now starts at 1. The order of the
             // bands is kept, but nothing covers 0 cleared lines any more.
             for (auto& shape : t["ShapeArray"]["shapes"])
                 for (auto& band : shape["requireAndFreq"])
                     band["requireLine"] = band["requireLine"].template get<int>() + 1;
         },
         "Sdb/ShapeArray.json: shapes give no shape a frequency of at least 0.01 at 0 cleared lines"},
        {"every weight at 0 lines below a hundredth",
         [&](auto& t) {
             // Only shapes available from the start are changed. Weights count in whole
             // hundredths: 0.001 * 100 is 0.1, which truncates to 0.
             for (auto& shape : t["ShapeArray"]["shapes"])
                 if (shape[at("/requireAndFreq/0/requireLine")] == 0)
                     shape[at("/requireAndFreq/0/frequency")] = 0.001;
         },
         "Sdb/ShapeArray.json: shapes give no shape a frequency of at least 0.01 at 0 cleared lines"},
        {"weights gone at a later band",
         [&](auto& t) {
             // Adds a last band of weight 0 to each shape, so the weights hold up to 499 lines and
             // vanish at 500. This relies on the shipped bands starting below 500, as bands must
             // ascend.
             for (auto& shape : t["ShapeArray"]["shapes"])
                 shape["requireAndFreq"].push_back({{"requireLine", 500}, {"frequency", 0}});
         },
         "Sdb/ShapeArray.json: shapes give no shape a frequency of at least 0.01 at 500 cleared lines"},
        {"a shape wider than the board",
         [&](auto& t) { t["ShapeArray"][at("/shapes/3/shapeArr")] = wide(11); },
         "Sdb/ShapeArray.json: shapes[3].shapeArr.width must be from 1 to 10"},
        {"a shape taller than the board",
         [&](auto& t) {
             json tall = wide(1);
             // Twelve is claimed with a single row present. The expected error is the height
             // range, so that check has to come before the row count.
             tall["height"] = 12;
             t["ShapeArray"][at("/shapes/4/shapeArr")] = tall;
         },
         "Sdb/ShapeArray.json: shapes[4].shapeArr.height must be from 1 to 10"},
        {"frequency 2.2e7",
         [&](auto& t) { t["ShapeArray"][at("/shapes/2/requireAndFreq/0/frequency")] = 2.2e7; },
         "Sdb/ShapeArray.json: shapes[2].requireAndFreq[0].frequency must be from 0 to 1000"},
        {"frequency beyond a float",
         [&](auto& t) { t["ShapeArray"][at("/shapes/2/requireAndFreq/0/frequency")] = 1e39; },
         "Sdb/ShapeArray.json: shapes[2].requireAndFreq[0].frequency must be a finite number"},
        {"negative daily reward", [&](auto& t) { t["CommonSetting"][at("/dailyRewards/2")] = -40; },
         "Sdb/CommonSetting.json: dailyRewards[2] must be from 0 to 1000000"},
        {"daily reward at the int maximum",
         [&](auto& t) { t["CommonSetting"][at("/dailyRewards/6")] = kIntMax; },
         "Sdb/CommonSetting.json: dailyRewards[6] must be from 0 to 1000000"},
        {"ad reward at the int maximum", [&](auto& t) { t["CommonSetting"]["adReward"] = kIntMax; },
         "Sdb/CommonSetting.json: adReward must be from 0 to 1000000"},
        {"line score at the int maximum",
         [&](auto& t) { t["GameSetting"][at("/gameScoreSetting/breakLineScores/6")] = kIntMax; },
         "Sdb/GameSetting.json: gameScoreSetting.breakLineScores[6] must be from 0 to 1000000"},
        {"block score at the int maximum",
         [&](auto& t) { t["GameSetting"][at("/gameScoreSetting/spawnBlockScore")] = kIntMax; },
         "Sdb/GameSetting.json: gameScoreSetting.spawnBlockScore must be from 0 to 10000"},
        {"pieces times blocks over 2^31",
         [&](auto& t) {
             // 50 pieces are within the limit of 100, but 50 * 50,000,000 is 2,500,000,000, above
             // the int maximum of 2,147,483,647. The error therefore has to name blockFillOnce.
             t["ToyCollectionSetting"][at("/toyCollectionDataArray/0/totalPieceCount")] = 50;
             t["ToyCollectionSetting"][at("/toyCollectionDataArray/0/blockFillOnce")] = 50'000'000;
         },
         "Sdb/ToyCollectionSetting.json: toyCollectionDataArray[0].blockFillOnce must be from 1 to 10000"},
        {"100 000 pieces",
         [&](auto& t) {
             t["ToyCollectionSetting"][at("/toyCollectionDataArray/1/totalPieceCount")] = 100'000;
         },
         "Sdb/ToyCollectionSetting.json: toyCollectionDataArray[1].totalPieceCount must be from 1 to 100"},
        {"toys to open at the int maximum",
         [&](auto& t) { t["ToyCollectionSetting"][at("/toyConditions/0/canOpenToysCount")] = kIntMax; },
         "Sdb/ToyCollectionSetting.json: toyConditions[0].canOpenToysCount must be from 0 to 12"},
        {"a year of daily rewards",
         [&](auto& t) { t["CommonSetting"]["dailyRewards"] = std::vector<int>(365, 10); },
         "Sdb/CommonSetting.json: dailyRewards must have at most 100 entries"},
        {"a score for 21 lines at once",
         [&](auto& t) {
             // 22 entries, one more than the limit.
             t["GameSetting"][at("/gameScoreSetting/breakLineScores")] = std::vector<int>(22, 10);
         },
         "Sdb/GameSetting.json: gameScoreSetting.breakLineScores must have at most 21 entries"},
        {"a gap near the int maximum",
         [&](auto& t) {
             // Only the last of the three maxima changes, so the list keeps its length and the
             // range check is the one to fail.
             t["GameSetting"][at("/specialBlockCycleDic/m_values/0/cycleRandMaxLine/2")] = kIntMax;
         },
         "Sdb/GameSetting.json: specialBlockCycleDic.m_values[0].cycleRandMaxLine[2] must be from 0 to "
         "1000000"},
        {"a change count at the int maximum", [&](auto& t) { t["GameSetting"]["changeCount"] = kIntMax; },
         "Sdb/GameSetting.json: changeCount must be from 0 to 100"},
        {"a coin event multiplier at the int maximum",
         [&](auto& t) { t["CommonSetting"]["eventAdRewardMultiple"] = kIntMax; },
         "Sdb/CommonSetting.json: eventAdRewardMultiple must be from 1 to 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tables = original;
        ResetTables();
        c.edit(tables);
        Write();
        std::string error;
        EXPECT_FALSE(SdbLoader::LoadAll(error));
        EXPECT_EQ(error.substr(0, c.line.size()), c.line);
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_FALSE(SdbInstance<GameSetting>::IsLoaded()) << "nothing is installed";
    }
}

// Takes the other way in: Get loads a single table when it is first asked for, so a broken
// CommonSetting must not stop GameSetting from loading.
TEST_F(SdbLoaderTest, GetLoadsOnFirstUseAndThrowsTheLineForABrokenTable) {
    tables["GameSetting"]["changeCount"] = 5;
    tables["CommonSetting"].erase("beginCoin");
    Write();
    EXPECT_EQ(SdbInstance<GameSetting>::Get()->changeCount, 5);
    // Caught by hand because the message itself is checked. FAIL leaves the test at once, so the
    // registry checks below run only after the expected error.
    try {
        SdbInstance<CommonSetting>::Get();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // Compares the whole message, where the case loops above compare only its start.
        EXPECT_STREQ(e.what(), "Sdb/CommonSetting.json: beginCoin is missing");
    }
    // the registry leaves the broken table out and keeps the others
    auto& manager = ZDLib::Sdb::SdbManager::Instance();
    EXPECT_EQ(manager.GetSdbOrNull<CommonSetting>(), nullptr);
    // Stops the test on null, since the next line dereferences the result.
    ASSERT_NE(manager.GetSdbOrNull<GameSetting>(), nullptr);
    EXPECT_EQ(manager.GetSdbOrNull<GameSetting>()->changeCount, 5);
}

// Loads the shipped files directly; the fixture's temporary copy is not used.
TEST_F(SdbLoaderTest, ShippedTablesLoadAndFollowTheContentRules) {
    engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
    std::string error;
    ASSERT_TRUE(SdbLoader::LoadAll(error)) << error;

    const auto& shapes = SdbInstance<ShapeArray>::Get()->shapes;
    // Fatal on failure, because shapes 2 and 10 are indexed directly below.
    ASSERT_GE(shapes.size(), 16u);
    // Draws a shape as text, with # for a filled cell, a dot for an empty one and a slash after
    // each row. A bar of three over its middle cell gives "###/.#./".
    const auto cells = [](const ShapeData& s) {
        std::string out;
        for (const auto& r : s.shapeArr.rows) {
            for (bool c : r.row) out += c ? '#' : '.';
            out += '/';
        }
        return out;
    };
    EXPECT_EQ(cells(shapes[2]), "###/.#./");
    // This shape looks different after each quarter turn, so it counts 4; the full square below
    // looks the same after each and counts 1.
    EXPECT_EQ(shapes[2].rotateCnt, 4);
    EXPECT_EQ(cells(shapes[10]), "###/###/###/");
    EXPECT_EQ(shapes[10].rotateCnt, 1);

    std::set<std::string> kinds;
    bool someFromStart = false, someLater = false;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const ShapeData& s = shapes[i];
        // A shape's id is also its index in the list.
        EXPECT_EQ(s.shapeId, static_cast<int>(i));
        kinds.insert(cells(s));
        // rotateCnt is the number of distinct quarter turns
        std::set<std::vector<std::vector<bool>>> turns;
        auto grid = KQ::Util::GameUtil::ArrLayoutToBoolArray(s.shapeArr);
        // Inserts the grid first and turns it afterwards, so the set sees the shape at 0, 90, 180
        // and 270 degrees. Equal grids collapse: a straight bar leaves two, one lying and one
        // standing.
        for (int k = 0; k < 4; ++k, grid = KQ::Util::GameUtil::RotateToRightArray(grid)) turns.insert(grid);
        EXPECT_EQ(s.rotateCnt, static_cast<int>(turns.size())) << "shape " << i;
        // reachable: some band gives the kind a weight the generator's hundredths can see
        EXPECT_TRUE(
            std::any_of(s.requireAndFreq.begin(), s.requireAndFreq.end(),
                        [](const RequireAndFreq& b) { return static_cast<int>(b.frequency * 100) > 0; }))
            << "shape " << i;
        // Bands ascend, so the first one tells from how many cleared lines the shape can appear.
        someFromStart = someFromStart || s.requireAndFreq[0].requireLine == 0;
        someLater = someLater || s.requireAndFreq[0].requireLine > 0;
    }
    // Compares the shapes as drawn in the table; two entries that are turns of each other would
    // still count as different.
    EXPECT_EQ(kinds.size(), shapes.size()) << "every kind is different";
    EXPECT_TRUE(someFromStart);
    EXPECT_TRUE(someLater);

    const GameSetting& g = *SdbInstance<GameSetting>::Get();
    EXPECT_TRUE(g.specialBlockCycleDic.contains(KQ::Logic::OnBlockType::BoomBlock));
    EXPECT_TRUE(g.specialBlockCycleDic.contains(KQ::Logic::OnBlockType::LayerBlock2));
    // One colour per shape, so adding a shape to the table means adding a colour as well.
    EXPECT_EQ(SdbInstance<TestDefaultSkinData>::Get()->ShapeColors.size(), shapes.size());
    EXPECT_EQ(SdbInstance<UISkinData>::Get()->uiSkins.at(UISkinType::Default).skinDic.size(), 8u);
    EXPECT_GE(SdbInstance<CommonSetting>::Get()->interIntervalInGame, 1);
}

TEST_F(SdbLoaderTest, ShippedContentAnnouncesAShapeAtEveryUnlockLine) {
    // A clearing that reaches an unlock line announces the last shape, in table order, that the
    // line unlocks, unless that shape is in ignoreUnlockIds.
    engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
    std::string error;
    ASSERT_TRUE(SdbLoader::LoadAll(error)) << error;
    std::map<int, int> announced;  // unlock line → shape announced there
    for (const ShapeData& s : SdbInstance<ShapeArray>::Get()->shapes)
        if (const int line = s.requireAndFreq.front().requireLine; line > 0) announced[line] = s.shapeId;
    // With an empty map the loop below would pass without checking anything.
    ASSERT_FALSE(announced.empty());
    // An ignored shape is fine as long as a later shape in the table shares its unlock line; only
    // the last one on a line must not be ignored.
    const auto& ignored = SdbInstance<GameSetting>::Get()->ignoreUnlockIds;
    for (const auto& [line, shapeId] : announced)
        EXPECT_EQ(std::count(ignored.begin(), ignored.end(), shapeId), 0)
            << "nothing is announced at " << line << " lines: shape " << shapeId << " is ignored";
}

}  // namespace
