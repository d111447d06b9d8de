// A toy filled in the detail popup survives a kill at once: the run is killed right after the log
// says a fill was stored, started again, and the record must hold the fill and the blocks paid
// for it together (the blocks on hand plus the blocks in the toy never change).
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

class ToyKillScenario : public KQ::Test::ScenarioTest {};

TEST_F(ToyKillScenario, AKillRightAfterAFillKeepsTheFillAndTheBlocksTogether) {
    const std::string data = (dir_ / "data").string();
    for (int delayUs : {0, 300, 3000}) {
        std::filesystem::remove_all(dir_ / "data");
        std::string out;
        const auto save = Write("save.json", PlayerWithAToyInProgress().dump());
        ASSERT_EQ(
            RunGame("--headless --frames 0 --data-dir " + data + " --import-save " + save.string(), out), 0)
            << out;
        const auto script = Write("fill.txt",
                                  "wait 4.5\npress ToyCell:1\nwait 1\npress FillBlockButton\nwait 0.2\n"
                                  "press FillBlockButton\nwait 30\n");
        int fd = -1;
        const pid_t pid =
            ChildProcess::Spawn({"--headless", "--ads", "none", "--log", "--now", "2026-12-24T12:00:00",
                                 "--data-dir", data, "--script", script.string(), "--seconds", "60"},
                                fd);
        ASSERT_GT(pid, 0);
        std::vector<std::string> lines;
        std::string pending;
        const auto start = std::chrono::steady_clock::now();
        bool fired = false, open = true;
        while (open && !fired && std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
            open = ChildProcess::ReadLines(fd, pending, lines, 5);
            for (const auto& l : lines) fired |= l.rfind("stored toy fill cell=1", 0) == 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (ChildProcess::ReadLines(fd, pending, lines, 50)) {
        }
        ::close(fd);
        ASSERT_TRUE(fired) << "no fill was stored; last lines:\n" << (lines.empty() ? "" : lines.back());

        ASSERT_EQ(RunGame("--data-dir " + data + " --export-save " + (dir_ / "after.json").string(), out), 0)
            << out;
        const auto user = ReadJson("after.json")["UserInfo"];
        const int block = user["block"]["val"];
        const auto& toy = user["toyIdList"][1];
        const int count = toy["curBlockCount"];
        EXPECT_EQ(toy["toyIdx"], 1);
        EXPECT_GT(count, kStartCount) << "the stored fill is gone (delay " << delayUs << " us)";
        EXPECT_EQ(block + count, kStartBlocks + kStartCount)
            << "blocks and fill stored apart: block " << block << ", count " << count;
    }
}

}  // namespace
