// The play screen's items and the gauge as a player reaches them: through the real input path,
// and across a kill.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenarios/ScenarioFixture.h"
#include "types/OnBlockType.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Drives the play screen through scripted button presses and drags, then judges the result from
// JSON state dumps and exported records. Each test builds a stored game, imports it with a run of
// zero frames, and plays a script in a second run on the same data folder, so the import must come
// first. A later run on that folder shows what was really stored, either after a normal exit or
// after SIGKILL. The runs share nothing but the files under the fixture's folder.
class PlayFeelScenario : public KQ::Test::ScenarioTest {
  protected:
    // Every call uses the same data folder, which is how one run resumes what an earlier one
    // stored. Callers compare the result with 0 before reading any file the run was asked to
    // write.
    int Run(const std::string& args, std::string& output) {
        return RunGame(
            "--headless --ads none --scene play --seed 5 --data-dir " + (dir_ / "data").string() + " " + args,
            output);
    }
    /// A stored game: the board from rows ('N' plain, 'B' boom, 'L' layer), a tray of pieces
    /// (shape id and its columns of flags) and the gauge count.
    static json Game(const std::vector<std::string>& rows, const std::vector<std::pair<int, json>>& tray,
                     int gauge) {
        // The stored board is a list of columns while `rows` reads top to bottom, hence
        // `rows[y][x]` under an outer loop over x. Ten strings of at least ten letters are
        // required, as nothing checks the bounds.
        json grid = json::array();
        for (int x = 0; x < 10; ++x) {
            json col = json::array();
            for (int y = 0; y < 10; ++y) {
                const char c = rows[y][x];
                const int type = static_cast<int>(KQ::Logic::OnBlockTypeOfLetter(c));
                col.push_back({{"onBlockType", type}, {"shapeID", type ? 6 : 0}});
            }
            grid.push_back(col);
        }
        json pieces = json::array();
        for (const auto& [id, cols] : tray) {
            json types = json::array();
            // One type entry per filled cell, column by column: the vertical bar gives [1, 1, 1],
            // and a false flag would add nothing.
            for (const auto& col : cols)
                for (const auto& cell : col)
                    if (cell.get<bool>()) types.push_back(1);
            pieces.push_back({{"shapeID", id}, {"blockArr", cols}, {"onBlockTypes", types}});
        }
        json inGame = {{"currScore", 500},         {"breakLineCount", 30},     {"specialGaugeCount", gauge},
                       {"leftChangeItemCount", 3}, {"isReviveRespone", false}, {"isCounting", false},
                       {"isCounted", false},       {"isShowBestScore", true},  {"gameEndState", 0}};
        // Brace pairs that start with a string become JSON objects, so `nextLineDic` is keyed by
        // the strings "2" and "3".
        return {{"GameSituation",
                 {{"boardData", grid},
                  {"shapeDataList", pieces},
                  {"saveInGameData", inGame},
                  {"nextLineDic", {{"2", 1000}, {"3", 1000}}},
                  {"ignoreBlockIdList", json::array()},
                  {"spawnBoomCount", {{"val", 0}}}}}};
    }
    static std::vector<std::string> ThreeNearlyFullRows() {
        std::vector<std::string> rows(10, "..........");
        // Only x = 9 is open in rows 7 to 9, so a vertical bar of three dropped there completes
        // all three rows at once.
        rows[7] = rows[8] = rows[9] = "NNNNNNNNN.";
        return rows;
    }
    const json kVerticalBar = json::array({json::array({true, true, true})});  // shape 3, turned
    const json kSingle = json::array({json::array({true})});
    // Two columns of one cell each, so this piece lies flat, unlike the bar, which is one column
    // of three.
    const json kDomino = json::array({json::array({true}), json::array({true})});
};

TEST_F(PlayFeelScenario, TheChangeItemIsUsedThroughItsButtonAndASlotMarker) {
    auto save = Write("save.json",
                      Game(ThreeNearlyFullRows(), {{3, kVerticalBar}, {0, kSingle}, {1, kDomino}}, 0).dump());
    std::string out;
    ASSERT_EQ(Run("--import-save " + save.string() + " --frames 0", out), 0) << out;
    // The first dump falls between the button and the slot marker. Coins are still 100 there and
    // 70 after the marker, so the 30 are charged for choosing a slot, not for opening the choice.
    auto script =
        Write("item.txt", "press ChangeItemButton\nwait 0.5\ndump " + (dir_ / "choosing.json").string() +
                              "\npress ChangeIcon1\nwait 1\ndump " + (dir_ / "changed.json").string() + "\n");
    ASSERT_EQ(Run("--script " + script.string(), out), 0) << out;

    const json choosing = ReadJson("choosing.json");
    EXPECT_EQ(choosing["toast"], "ItemTutorial") << "the first use explains itself";
    EXPECT_EQ(choosing["coin"], 100);
    const json changed = ReadJson("changed.json");
    EXPECT_EQ(changed["coin"], 70);
    EXPECT_EQ(changed["curChangeCount"], 2);
    // Slots 0 and 2 must keep their shapes; only the marked slot may change.
    EXPECT_EQ(changed["tray"][0]["shapeID"], 3);
    EXPECT_EQ(changed["tray"][2]["shapeID"], 1);
    EXPECT_NE(changed["tray"][1], choosing["tray"][1]) << "slot 1 holds another piece";

    // Reads the records in a separate run, so the count of 2 and the 70 coins must have reached
    // the store, not just the screen.
    ASSERT_EQ(Run("--export-save " + (dir_ / "export.json").string(), out), 0) << out;
    const json stored = ReadJson("export.json");
    EXPECT_EQ(stored["GameSituation"]["saveInGameData"]["leftChangeItemCount"], 2);
    EXPECT_EQ(stored["UserInfo"]["coin"]["val"], 70);
}

TEST_F(PlayFeelScenario, AKillAfterTheGaugeDropsItsBoomBlockKeepsTheBlock) {
    // three lines fill the gauge; the clearing drops its boom block on one of the two plain
    // blocks left; then the game is killed, never told to quit
    auto rows = ThreeNearlyFullRows();
    // These two blocks lie outside the completed rows and outlast the clear, leaving the boom
    // block somewhere to land.
    rows[3] = "NN........";
    auto save = Write("save.json", Game(rows, {{3, kVerticalBar}, {0, kSingle}, {1, kDomino}}, 9).dump());
    std::string out;
    ASSERT_EQ(Run("--import-save " + save.string() + " --frames 0", out), 0) << out;
    // Drags slot 0 to column 9, row 7, filling the gap in rows 7 to 9. The huge last wait keeps
    // the run alive, so only the signal ends it.
    auto script = Write("kill.txt", "drag-shape 0 9 7\nwait 3\ndump " + (dir_ / "dropped.json").string() +
                                        "\nwait 1000000\n");
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string data = (dir_ / "data").string(), s = script.string();
        ::execl(BLOCKYARD_EXE, BLOCKYARD_EXE, "--headless", "--ads", "none", "--scene", "play", "--data-dir",
                data.c_str(), "--script", s.c_str(), "--dt", "0.05", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const fs::path dropped = dir_ / "dropped.json";
    // Polls for up to 30 seconds (600 times 50 ms), since the dump file is the sign that the
    // script has got past the drop.
    for (int i = 0; i < 600 && !fs::exists(dropped); ++i) ::usleep(50 * 1000);
    ::kill(pid, SIGKILL);
    // Waiting reaps the child, so it is gone before the next run opens the same data folder, and
    // yields the status checked below.
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(fs::exists(dropped)) << "the drop never happened";
    // Fails if the run ended by itself, for example with 127 when exec failed; the resume would
    // then prove nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    const json before = ReadJson("dropped.json");
    EXPECT_EQ(before["gauge"]["count"], 0);
    int booms = 0;
    // The dump gives the board as strings of letters, unlike the stored grid of cell objects.
    for (const auto& row : before["board"]) {
        const std::string r = row.get<std::string>();
        booms += static_cast<int>(std::count(r.begin(), r.end(), 'B'));
    }
    ASSERT_EQ(booms, 1) << before["board"].dump();

    auto check = Write("check.txt", "dump " + (dir_ / "resumed.json").string() + "\n");
    ASSERT_EQ(Run("--script " + check.string(), out), 0) << out;
    const json after = ReadJson("resumed.json");
    EXPECT_EQ(after["board"], before["board"]) << "the earned boom block survived the kill";
    // The save began with 9, so a 9 here would mean the block was kept without the gauge being
    // spent.
    EXPECT_EQ(after["specialGaugeCount"], 0);
}

}  // namespace
