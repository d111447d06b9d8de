// A new player's run killed at any step of the first-game lesson starts the lesson again from
// its start with nothing of it stored; killed once the lesson has ended, it starts the real game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenarios/ChildProcess.h"
#include "scenarios/ScenarioFixture.h"

namespace {

class LessonKill : public KQ::Test::ScenarioTest, public ::testing::WithParamInterface<std::string> {
  protected:
    std::string Data() const { return (dir_ / "data").string(); }
    /// Runs the bot through the lesson and kills the run once it has logged `line`.
    bool RunAndKillAt(const std::string& line) {
        int fd = -1;
        const pid_t pid =
            KQ::Test::ChildProcess::Spawn({"--headless", "--ads", "local", "--scene", "lesson", "--seed", "7",
                                           "--autoplay", "--log", "--data-dir", Data()},
                                          fd);
        if (pid <= 0) return false;
        std::string pending;
        std::vector<std::string> lines;
        bool seen = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            const size_t from = lines.size();
            if (!KQ::Test::ChildProcess::ReadLines(fd, pending, lines, 100)) break;
            for (size_t i = from; i < lines.size(); ++i)
                seen = seen || lines[i].find(line) != std::string::npos;
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ::close(fd);
        return seen;
    }
    nlohmann::json DumpAfterRestart() {
        const auto script = Write("look.txt", "wait 1\ndump " + (dir_ / "after.json").string() + "\n");
        const auto exported = dir_ / "records.json";
        std::string out;
        EXPECT_EQ(RunGame("--headless --ads none --scene lesson --seed 7 --data-dir " + Data() +
                              " --script " + script.string(),
                          out),
                  0)
            << out;
        EXPECT_EQ(RunGame("--data-dir " + Data() + " --export-save " + exported.string(), out), 0) << out;
        records = ReadJson(exported);
        return ReadJson("after.json");
    }
    nlohmann::json records;
};

TEST_P(LessonKill, ResumesSoundly) {
    ASSERT_TRUE(RunAndKillAt(GetParam())) << "the run never logged \"" << GetParam() << "\"";
    const nlohmann::json after = DumpAfterRestart();
    ASSERT_TRUE(records.contains("GameSituation"));
    const auto& game = records["GameSituation"];
    // headless frames run fast: the kill may land a little after the step it waited for, even
    // after the lesson's end; what is stored decides what must come back
    if (records["UserInfo"]["isFirstTutorial"]["val"].get<bool>()) {
        // the lesson again from its start: its board and tray, and no game of it stored
        ASSERT_TRUE(after.contains("tutorial")) << after.dump();
        EXPECT_EQ(after["tutorial"]["step"], 2);
        EXPECT_EQ(after["tray"][0]["shapeID"], 2);
        EXPECT_EQ(after["tray"][1]["shapeID"], 10);
        EXPECT_TRUE(after["tray"][2].is_null());
        EXPECT_EQ(game["saveInGameData"]["currScore"], 0);
        EXPECT_EQ(game["saveInGameData"]["breakLineCount"], 0);
        for (const auto& column : game["boardData"])
            for (const auto& cell : column) EXPECT_EQ(cell["onBlockType"], 0);
    } else {
        // the lesson was played: the real game (the bot may have made a move before the kill),
        // with its tray stored
        EXPECT_FALSE(after.contains("tutorial")) << after.dump();
        for (int k = 0; k < 3; ++k) EXPECT_FALSE(after["tray"][k].is_null()) << k;
        EXPECT_EQ(game["shapeDataList"].size(), 3u);
    }
    // the board takes pieces: no cell is left locked (the dump's tray can be dragged)
    EXPECT_EQ(after["gameEndState"], "None");
}

INSTANTIATE_TEST_SUITE_P(Steps, LessonKill,
                         ::testing::Values("[ZD] tutorial step 1", "[ZD] tutorial step 3",
                                           "[ZD] tutorial step 4", "[ZD] tutorial step 6",
                                           "[ZD] tutorial step 7", "[ZD] tutorial step 8",
                                           "[ZD] tutorial step 9", "[ZD] tutorial step 11"),
                         [](const auto& info) {
                             return "Step" + info.param.substr(info.param.rfind(' ') + 1);
                         });

}  // namespace
