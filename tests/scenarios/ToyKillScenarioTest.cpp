// The toy collection survives a kill at once: the run is killed right after the log says a change
// was stored (a fill, a toy opened from the list, the first toy given), started again, and the
// record must hold the change and the blocks paid for it together.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "scenarios/ChildProcess.h"
#include "scenarios/ScenarioFixture.h"

namespace {

using KQ::Test::ChildProcess;

// toy 1 (the teddy bear) is 4 pieces of 6 blocks
constexpr int kStartBlocks = 100;
constexpr int kStartCount = 6;
constexpr int kToyMax = 24;

nlohmann::json PlayerWithAToyInProgress() {
    auto cell = [](int type, int toy, int cur, int max, const char* name) {
        return nlohmann::json{{"cellType", type},
                              {"toyIdx", toy},
                              {"curBlockCount", cur},
                              {"blockCountMax", max},
                              {"toyName", name}};
    };
    nlohmann::json cells = nlohmann::json::array({cell(1, 0, 20, 20, "toy_robot"),
                                                  cell(0, 1, kStartCount, kToyMax, "toy_teddy_bear"),
                                                  cell(2, -999, 0, 0, ""), cell(3, -999, 0, 0, "")});
    // the day of --now (2026-12-24 is day 358): no daily reward in the way
    return {{"UserInfo",
             {{"block", {{"val", kStartBlocks}}},
              {"coin", {{"val", 100}}},
              {"isPlayedCollectionTuto", {{"val", true}}},
              {"isFirstTutorial", {{"val", false}}},
              {"lastDailyPopupDayOfYear", {{"val", 358}}},
              {"lastDailyRewardDate", {{"val", 20261224}}},
              {"toyIdList", cells}}}};
}

nlohmann::json NewPlayer() {
    auto save = PlayerWithAToyInProgress();
    auto& user = save["UserInfo"];
    user["isPlayedCollectionTuto"]["val"] = false;
    user["toyIdList"] = nlohmann::json::array();
    for (int type : {2, 2, 3, 3})
        user["toyIdList"].push_back({{"cellType", type},
                                     {"toyIdx", -999},
                                     {"curBlockCount", 0},
                                     {"blockCountMax", 0},
                                     {"toyName", ""}});
    return save;
}

class ToyKillScenario : public KQ::Test::ScenarioTest {
  protected:
    /// Imports `save`, plays `script` and kills the run `delayUs` after its log first has a line
    /// starting with `trigger`; returns the user record as stored then.
    nlohmann::json KillAfter(const nlohmann::json& save, const std::string& script,
                             const std::string& trigger, int delayUs) {
        const std::string data = (dir_ / "data").string();
        std::filesystem::remove_all(dir_ / "data");
        std::string out;
        const auto saveFile = Write("save.json", save.dump());
        EXPECT_EQ(
            RunGame("--headless --frames 0 --data-dir " + data + " --import-save " + saveFile.string(), out),
            0)
            << out;
        const auto scriptFile = Write("script.txt", script);
        int fd = -1;
        const pid_t pid =
            ChildProcess::Spawn({"--headless", "--ads", "none", "--log", "--now", "2026-12-24T12:00:00",
                                 "--data-dir", data, "--script", scriptFile.string(), "--seconds", "60"},
                                fd);
        EXPECT_GT(pid, 0);
        std::vector<std::string> lines;
        std::string pending;
        const auto start = std::chrono::steady_clock::now();
        bool fired = false, open = true;
        while (open && !fired && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
            open = ChildProcess::ReadLines(fd, pending, lines, 5);
            for (const auto& l : lines) fired |= l.rfind(trigger, 0) == 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (ChildProcess::ReadLines(fd, pending, lines, 50)) {
        }
        ::close(fd);
        EXPECT_TRUE(fired) << "no \"" << trigger << "\"; last line: " << (lines.empty() ? "" : lines.back());
        EXPECT_EQ(RunGame("--data-dir " + data + " --export-save " + (dir_ / "after.json").string(), out), 0)
            << out;
        return ReadJson("after.json")["UserInfo"];
    }
};

TEST_F(ToyKillScenario, AKillRightAfterAFillKeepsTheFillAndTheBlocksTogether) {
    for (int delayUs : {0, 300, 3000}) {
        SCOPED_TRACE("killed " + std::to_string(delayUs) + " us after the fill");
        const auto user = KillAfter(PlayerWithAToyInProgress(),
                                    "wait 4.5\npress ToyCell:1\nwait 1\npress FillBlockButton\nwait 0.2\n"
                                    "press FillBlockButton\nwait 30\n",
                                    "stored toy fill cell=1", delayUs);
        const int block = user["block"]["val"];
        const auto& toy = user["toyIdList"][1];
        const int count = toy["curBlockCount"];
        EXPECT_EQ(toy["toyIdx"], 1);
        EXPECT_GT(count, kStartCount) << "the stored fill is gone";
        EXPECT_EQ(block + count, kStartBlocks + kStartCount)
            << "blocks and fill stored apart: block " << block << ", count " << count;
    }
}

TEST_F(ToyKillScenario, AKillRightAfterOpeningAToyKeepsTheToyInTheChosenCellAndItsPrice) {
    // the free cell 2 tapped on the shelf, then the rocket (toy 2, 6 blocks a fill) opened from
    // the list: complete toys come first, so the rocket is the list's third row
    const auto user = KillAfter(PlayerWithAToyInProgress(),
                                "wait 4.5\npress ToyCell:2\nwait 1\npress ToyRow:2:Open\nwait 30\n",
                                "stored toy open cell=2", 0);
    const auto& cells = user["toyIdList"];
    ASSERT_EQ(cells.size(), 5u) << "one more cell for the next toy";
    EXPECT_EQ(cells[2]["cellType"], 0);
    EXPECT_EQ(cells[2]["toyIdx"], 2);
    EXPECT_EQ(cells[2]["curBlockCount"], 6) << "the first fill comes with the toy";
    EXPECT_EQ(user["block"]["val"], kStartBlocks - 6);
}

TEST_F(ToyKillScenario, AKillWhileTheFirstToyFillsKeepsTheGiftAndTheLessonPlayed) {
    // the lesson, then the gift: the toy is stored at the tap and fills on screen afterwards
    const auto user = KillAfter(
        NewPlayer(), "wait 4.5\nwait 6.5\npress CloseButton\nwait 4\npress NewToyPicture\nwait 30\n",
        "stored toy gift", 300);
    const auto& cells = user["toyIdList"];
    ASSERT_GE(cells.size(), 5u);
    EXPECT_EQ(cells[0]["cellType"], 1);
    EXPECT_EQ(cells[0]["toyIdx"], 0);
    EXPECT_EQ(cells[0]["curBlockCount"], cells[0]["blockCountMax"]);
    EXPECT_EQ(user["isPlayedCollectionTuto"]["val"], true);
    EXPECT_EQ(user["block"]["val"], kStartBlocks) << "the first toy is free";
}

}  // namespace
