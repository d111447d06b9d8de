// --export-save and --import-save as a player runs them: the program headless on its own store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/PrefStore.h"
#include "scenarios/ScenarioFixture.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Drives the game executable through its save export and import and checks the exit status, the
// printed text and the JSON that ends up in the store. A short run first creates a new player's
// records, an export of them serves as the baseline, and edited copies of that baseline are then
// imported or written straight into the store. Every run within a test uses the same data folder,
// so each step sees what the previous one stored, and the order of the runs matters. A refused
// import is proved harmless by exporting again and comparing with the baseline.
class SaveFileScenario : public KQ::Test::ScenarioTest {
  protected:
    /// Runs the game headless on the test's store; returns the exit status, output in `output`.
    int Run(const std::string& args, std::string& output) {
        return RunGame(
            "--headless --ads none --scene play --seed 5 --data-dir " + (dir_ / "data").string() + " " + args,
            output);
    }

    /// What --export-save writes now.
    json Exported(const std::string& name) {
        // The checks here are EXPECT because an ASSERT can't be used in a function that returns a
        // value. A name used before is overwritten, so after a failed export the old file could be
        // parsed; the status check is what reports that.
        std::string out;
        EXPECT_EQ(Run("--export-save " + (dir_ / name).string(), out), 0) << out;
        std::ifstream f(dir_ / name);
        return json::parse(f);
    }

    /// Puts a text straight into the store, as a damaged disk or an older build might leave it.
    void StoreRaw(const std::string& key, const std::string& text) {
        // The store object lives only for this call, so it is gone before the next game process
        // opens the same file.
        engine::SqlitePrefStore store(engine::SqlitePrefStore::DefaultFile(dir_ / "data"));
        store.SetString(key, text);
    }
};

// The brackets balance, so the text is well-formed and only its depth is wrong. Even the object
// form, 5 + 1 bytes per level, comes to about 600 000 bytes, which stays below the size limit of
// 1048576.
std::string Deep(const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    for (int i = 0; i < 100000; ++i) s += open;
    s += inner;
    for (int i = 0; i < 100000; ++i) s += close;
    return s;
}

}  // namespace

TEST_F(SaveFileScenario, ExportThenImportRoundTripsAndABadFileChangesNothing) {
    std::string out;
    ASSERT_EQ(Run("--frames 2", out), 0) << out;
    const json all = Exported("export.json");
    ASSERT_TRUE(all.contains("UserInfo"));
    ASSERT_TRUE(all.contains("GameSituation"));
    EXPECT_EQ(all["UserInfo"]["coin"]["val"], 100);

    auto bad = all;
    bad["GameSituation"]["boardData"].erase(0);  // nine columns
    auto badFile = Write("bad.json", bad.dump());
    EXPECT_EQ(Run("--import-save " + badFile.string(), out), 2);
    EXPECT_NE(out.find("GameSituation"), std::string::npos) << out;
    // The whole export is compared, outDateTime included, so a refused import must not even stamp
    // the time as a normal run does.
    EXPECT_EQ(Exported("again.json"), all) << "a refused import changed the store";

    auto changed = all;
    changed["UserInfo"]["coin"]["val"] = 4321;
    ASSERT_EQ(Run("--import-save " + Write("good.json", changed.dump()).string() + " --frames 1", out), 0)
        << out;
    // the run stamps the time it went away (wall clock) into the ad record: that one field may differ
    json after = Exported("after.json");
    // The field is dropped from both sides; erasing it from one alone would make the comparison
    // fail.
    after["AdInfo"].erase("outDateTime");
    changed["AdInfo"].erase("outDateTime");
    EXPECT_EQ(after, changed);
}

TEST_F(SaveFileScenario, ABadFileStopsTheImportWithOneClearLine) {
    std::string out;
    ASSERT_EQ(Run("--frames 2", out), 0) << out;
    const json all = Exported("before.json");
    // Each call spoils a fresh copy of the baseline, so one case's damage never carries over into
    // the next.
    const auto with = [&](const std::function<void(json&)>& spoil) {
        json f = all;
        spoil(f);
        return f.dump();
    };
    // Replaces the whole tray with a single piece, which is why the expected messages name
    // shapeDataList[0].
    const auto tray = [](json& f, const json& piece) { f["GameSituation"]["shapeDataList"] = {piece}; };
    // the cells a collection of the game's toy table can have
    std::ifstream toyTable(std::string(BLOCKYARD_RESOURCES) + "/Sdb/ToyCollectionSetting.json");
    // Taken from the table so that the expected message follows it when toys are added: 10 entries
    // would give 5 + 2 * 10 = 25.
    const size_t maxCells = 5 + 2 * json::parse(toyTable)["toyCollectionDataArray"].size();
    std::string emptyCells = "{\"UserInfo\": {\"toyIdList\": [{}";
    // Starts at 1 because the first cell is already in the text. At 3 bytes a cell the file comes
    // to about 1 047 000 bytes, just under the size limit, so the cell count is what gets refused;
    // many more cells would trigger the size message instead.
    for (int i = 1; i < 349000; ++i) emptyCells += ",{}";
    emptyCells += "]}}";
    struct Case {
        const char* name;
        std::string text;
        std::string says;
    };
    const Case cases[] = {
        {"cut short", "{\n  \"UserInfo\": {\"coin\": {\"val\": 5}\n",
         "\"DIR/bad.json\": not JSON text at line 3, column 1: unexpected end of input; expected '}'"},
        {"100 000 arrays deep where nothing is read", "{\"UserInfo\": {\"x\": " + Deep("[", "", "]") + "}}",
         "\"DIR/bad.json\": nested deeper than 16 levels"},
        {"100 000 objects deep", Deep("{\"a\":", "{}", "}"),
         "\"DIR/bad.json\": nested deeper than 16 levels"},
        {"coins null", with([](json& f) { f["UserInfo"]["coin"] = nullptr; }), "UserInfo: coin: null"},
        {"the best score under a flipped bit", with([](json& f) {
             // The letters h and l differ in a single bit, so this is highScore after one flip.
             f["UserInfo"]["lighScore"] = {{"val", 98765}};
         }),
         "UserInfo: lighScore: unknown member"},
        {"a bar laid out as a square", with([&](json& f) {
             // The three block types don't match the four set cells either, but the grid is what
             // the message must name.
             tray(f,
                  {{"shapeID", 3}, {"blockArr", {{true, true}, {true, true}}}, {"onBlockTypes", {1, 1, 1}}});
         }),
         "GameSituation: shapeDataList[0].blockArr: a 2 x 2 grid that is none of the orientations of shape "
         "3"},
        {"a piece of 400 x 400", with([&](json& f) {
             tray(f, {{"shapeID", 0}, {"blockArr", json(400, json(400, true))}, {"onBlockTypes", {1}}});
         }),
         "GameSituation: shapeDataList[0].blockArr: a 400 x 400 grid that is none of the orientations of "
         "shape 0"},
        {"four pieces", with([](json& f) {
             const json one{{"shapeID", 0}, {"blockArr", {{true}}}, {"onBlockTypes", {1}}};
             f["GameSituation"]["shapeDataList"] = json(4, one);
         }),
         "GameSituation: shapeDataList: 4 pieces, a tray holds 3"},
        {"349 000 empty toy cells", emptyCells,
         "UserInfo: toyIdList: 349000 cells, at most " + std::to_string(maxCells) +
             "; free cells past that are left out"},
        {"a number beyond any double",
         [&] {
             // A double can't hold 1e400, so the JSON library couldn't write it from a value. A
             // nine-digit marker is dumped first and then swapped for it in the text.
             std::string t = with([](json& f) { f["UserInfo"]["highScore"]["val"] = 123454321; });
             return t.replace(t.find("123454321"), 9, "1e400");
         }(),
         "UserInfo: highScore.val: expected a whole number, got a number too large to read"},
        {"a NUL byte and junk after it", all.dump() + std::string(1, '\0') + "junk",
         "\"DIR/bad.json\": a NUL byte at byte " + std::to_string(all.dump().size()) +
             "; the 5 bytes from it are left out"},
        {"the reward row at day -1", with([](json& f) { f["UserInfo"]["dailyRewardProgress"]["val"] = -1; }),
         "UserInfo: dailyRewardProgress.val: -1 is outside 0..7"},
        {"over a megabyte", "{\"UserInfo\": {}, \"pad\": \"" + std::string(1 << 20, ' ') + "\"}",
         "\"DIR/bad.json\" is larger than 1048576 bytes; a save file is a few kilobytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Write("bad.json", c.text);
        std::string says = c.says;
        // Only messages about the file as a whole carry the DIR/ mark; those about a record have
        // no path and stay as they are.
        if (const size_t at = says.find("DIR/"); at != std::string::npos)
            says.replace(at, 4, dir_.string() + "/");
        EXPECT_EQ(Run("--import-save " + file.string() + " --frames 1", out), 2);
        // Comparing the entire output also proves that nothing else is printed, however large or
        // deep the file was.
        EXPECT_EQ(out, "blockyard: --import-save: " + says + "\n");
        EXPECT_EQ(Exported("after.json"), all) << "a refused import changed the store";
    }
}

TEST_F(SaveFileScenario, ExportLeavesOutAStoredRecordImportWouldRefuseAndSaysWhy) {
    std::string out;
    ASSERT_EQ(Run("--frames 2", out), 0) << out;
    const json all = Exported("before.json");
    json user = all["UserInfo"];
    user["coin"]["val"] = "5000";
    // Written past the import checks, which would have refused a coin value that is a string.
    StoreRaw("UserInfo", user.dump());
    StoreRaw("GameSituation", Deep("[", "", "]"));

    const fs::path file = dir_ / "export.json";
    ASSERT_EQ(Run("--export-save " + file.string(), out), 0) << out;
    // A left-out record does not fail the export: the status is still 0, with one line for each
    // record skipped.
    EXPECT_EQ(out,
              "blockyard: --export-save: left out UserInfo: coin.val: expected a whole number, got a string\n"
              "blockyard: --export-save: left out GameSituation: nested deeper than 16 levels; expected an "
              "object, got an array\n");
    std::ifstream f(file);
    EXPECT_EQ(json::parse(f), (json{{"AdInfo", all["AdInfo"]}}));
    // what export wrote, import takes
    EXPECT_EQ(Run("--import-save " + file.string() + " --frames 1", out), 0) << out;
}
