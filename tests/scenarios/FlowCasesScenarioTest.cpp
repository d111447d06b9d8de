// Moments of a game where two things meet: a second clearing while the first still plays, a
// return from the background, a restart followed by a kill, and the end of a game after the
// revive offer. Run headless through scripts; what the game did is read back from its dumps and
// its store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "scenarios/SaveFixture.h"
#include "scenarios/ScenarioFixture.h"

namespace fs = std::filesystem;

namespace {

using KQ::Test::kEmpty;
using KQ::Test::SaveWith;

class FlowCases : public KQ::Test::ScenarioTest {
  protected:
    std::string Data() const { return (dir_ / "data").string(); }
    int Run(const std::string& args, std::string& output) {
        return RunGame("--headless --ads none --scene play --seed 5 --data-dir " + Data() + " " + args,
                       output);
    }
    std::string Dump(const std::string& name) const { return "dump " + (dir_ / name).string() + "\n"; }
    /// Imports `save` and plays `script`; the run must end fine.
    void Play(const nlohmann::json& save, const std::string& script) {
        auto file = Write("save.json", save.dump());
        auto s = Write("script.txt", script);
        std::string out;
        ASSERT_EQ(Run("--import-save " + file.string() + " --script " + s.string(), out), 0) << out;
    }
    nlohmann::json Stored() {
        std::string out;
        EXPECT_EQ(Run("--export-save " + (dir_ / "stored.json").string(), out), 0) << out;
        return ReadJson("stored.json");
    }
    static int Sounds(const nlohmann::json& dump, const std::string& name) {
        return dump["sounds"].value(name, 0);
    }
};

// two holes in every row and column, none next to another: once the single block lands in (0, 0)
// no line is full and neither 3 x 3 square fits anywhere
std::vector<std::string> NoFitRows() {
    std::vector<std::string> rows;
    for (int y = 0; y < 10; ++y) {
        std::string r;
        for (int x = 0; x < 10; ++x) r += (x + y) % 5 == 0 ? '.' : 'N';
        rows.push_back(r);
    }
    return rows;
}

nlohmann::json NoFitSave(int score) {
    const std::vector<std::string> square{"###", "###", "###"};
    return SaveWith(NoFitRows(), {{0, {"#"}}, {10, square}, {10, square}}, score);
}

const nlohmann::json kOneRequest = nlohmann::json::array({"DefaultInter"});

TEST_F(FlowCases, TwoQuickClearingsShowTheInterstitialTheFirstMadeDueOnce) {
    // 466 points: the square clears rows 8 and 9 (30) and its four blocks reach the mark at 500;
    // the two lines bring a congratulation, so the first line-clear routine runs on after the
    // board's animation. The bar then clears row 7 (not due: the next mark is 1,500).
    auto rows = kEmpty;
    rows[7] = "NNNNNNN...";
    rows[8] = "NNNNNNNN..";
    rows[9] = "NNNNNNNN..";
    const auto save = SaveWith(rows, {{4, {"##", "##"}}, {3, {"###"}}, {0, {"#"}}}, 466);
    struct Case {
        const char* when;
        std::string gap;         // between the two placements
        nlohmann::json between;  // the requests made when the second one is made
    };
    const Case cases[] = {
        // the board is at rest, the first routine still waits for the congratulation
        {"at once", "", nlohmann::json::array()},
        {"while the congratulation plays", "wait 0.7\n", nlohmann::json::array()},
        {"after the first routine ended", "wait 3\n", kOneRequest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        fs::remove_all(dir_ / "data");
        Play(save, "drag-shape 0 8 8\n" + Dump("first.json") + c.gap + Dump("between.json") +
                       "drag-shape 1 7 7\n" + Dump("second.json") + "wait 4\n" + Dump("end.json"));
        auto first = ReadJson("first.json");
        ASSERT_EQ(first["score"], 500);
        EXPECT_EQ(first["adRequests"], nlohmann::json::array()) << "asked for before the clearing ended";
        EXPECT_EQ(ReadJson("between.json")["adRequests"], c.between);
        auto second = ReadJson("second.json");
        ASSERT_EQ(second["breakLineCount"], 3) << "the bar did not clear row 7";
        auto end = ReadJson("end.json");
        EXPECT_EQ(end["score"], 513);
        EXPECT_EQ(end["adRequests"], kOneRequest);
    }
}

TEST_F(FlowCases, AReturnFromTheBackgroundShowsAnInterstitialOnlyAfterTheMinimumTime) {
    // the minimum is three minutes; the offer of the revive is no moment for an ad
    struct Case {
        const char* what;
        nlohmann::json save;
        std::string before;
        int away;
        nlohmann::json requests;
    };
    const auto play = SaveWith(kEmpty, {{3, {"###"}}, {0, {"#"}}, {4, {"##", "##"}}});
    const Case cases[] = {
        {"a second short", play, "", 179, nlohmann::json::array()},
        {"the minimum", play, "", 180, kOneRequest},
        {"long after", play, "", 3600, kOneRequest},
        {"on the revive offer", NoFitSave(120), "drag-shape 0 0 0\nwait 2\n", 3600, nlohmann::json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "data");
        Play(c.save, c.before + "background " + std::to_string(c.away) + "\nwait 1\n" + Dump("back.json"));
        auto back = ReadJson("back.json");
        EXPECT_EQ(back["adRequests"], c.requests);
    }
}

// Runs the game on `script` (which ends in a long wait) until `ready` is written, then stops it
// with `sig`; returns the exit status as waitpid gives it.
int RunUntilThenSignal(const std::string& data, const fs::path& script, const fs::path& ready, int sig) {
    pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const std::string s = script.string();
        ::execl(BLOCKYARD_EXE, BLOCKYARD_EXE, "--headless", "--ads", "none", "--scene", "play", "--seed", "5",
                "--data-dir", data.c_str(), "--script", s.c_str(), "--dt", "0.05",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 1200 && !fs::exists(ready); ++i) ::usleep(50 * 1000);
    ::kill(pid, sig);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST_F(FlowCases, AfterARestartTheFinishedGameIsNeverStoredAgain) {
    // the result popup's new game, reached through the pause menu's restart of a game with points
    // or through a game that no piece fits; then the run is stopped or killed on the fresh game
    struct Case {
        const char* what;
        nlohmann::json save;
        std::string toResult;
        int signal;
    };
    const auto play = SaveWith(kEmpty, {{4, {"##", "##"}}, {0, {"#"}}, {3, {"###"}}}, 40);
    const Case cases[] = {
        {"pause, restart", play, "drag-shape 0 2 3\nback\nwait 0.6\npress RestartButton\nwait 8\n", SIGTERM},
        {"no fit, declined", NoFitSave(120), "drag-shape 0 0 0\nwait 2\npress CloseButton\nwait 8\n",
         SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "data");
        std::string out;
        auto file = Write("save.json", c.save.dump());
        ASSERT_EQ(Run("--import-save " + file.string() + " --frames 0", out), 0) << out;
        fs::remove(dir_ / "fresh.json");
        auto script =
            Write("restart.txt", c.toResult + Dump("result.json") + "press NewGameButton\nwait 2\n" +
                                     Dump("fresh.json") + "wait 1000000\n");
        const int status = RunUntilThenSignal(Data(), script, dir_ / "fresh.json", c.signal);
        ASSERT_TRUE(fs::exists(dir_ / "fresh.json")) << "the new game never started";
        if (c.signal == SIGTERM) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            EXPECT_TRUE(WIFSIGNALED(status)) << status;
        }
        auto result = ReadJson("result.json");
        ASSERT_EQ(result["gameEndState"], "GameEnd");
        ASSERT_GT(result["score"].get<int>(), 0);
        auto fresh = ReadJson("fresh.json");
        ASSERT_EQ(fresh["score"], 0);

        auto stored = Stored();
        const auto& game = stored["GameSituation"];
        EXPECT_EQ(game["saveInGameData"]["currScore"], 0);
        EXPECT_EQ(game["saveInGameData"]["gameEndState"], 0);
        EXPECT_EQ(stored["UserInfo"]["highScore"]["val"], result["score"]);
        auto check = Write("check.txt", Dump("resumed.json"));
        ASSERT_EQ(Run("--script " + check.string(), out), 0) << out;
        auto resumed = ReadJson("resumed.json");
        EXPECT_EQ(resumed["gameEndState"], "None");
        EXPECT_EQ(resumed["popups"], nlohmann::json::array());
        EXPECT_EQ(resumed["score"], 0);
        EXPECT_EQ(resumed["board"], fresh["board"]);
        EXPECT_EQ(resumed["tray"], fresh["tray"]);
    }
}

TEST_F(FlowCases, AGameClosedBeforeTheGaugeDropsItsBlockDropsItOnceAfterTheNextClearing) {
    auto rows = kEmpty;
    rows[0] = rows[1] = rows[2] = rows[5] = "NNNNNNNNN.";
    rows[9] = "N.........";
    auto save = SaveWith(rows, {{3, {"#", "#", "#"}}, {0, {"#"}}, {0, {"#"}}});
    save["GameSituation"]["saveInGameData"]["specialGaugeCount"] = 9;
    // the column clears three lines and fills the gauge; the game closes before the drop
    Play(save, "drag-shape 0 9 0\nframes 2\n" + Dump("filled.json") + "quit\n");
    const auto filled = ReadJson("filled.json");
    ASSERT_EQ(filled["gauge"]["isMax"], true);
    EXPECT_EQ(Stored()["GameSituation"]["saveInGameData"]["specialGaugeCount"], 10);

    // started again: the gauge is full, and the next clearing drops its block, once
    std::string out;
    auto script = Write("next.txt", Dump("resumed.json") + "drag-shape 1 9 5\nwait 4\n" + Dump("after.json"));
    ASSERT_EQ(Run("--script " + script.string(), out), 0) << out;
    EXPECT_EQ(ReadJson("resumed.json")["gauge"]["isMax"], true);
    const auto after = ReadJson("after.json");
    int booms = 0;
    for (const auto& row : after["board"]) {
        const std::string r = row.get<std::string>();
        booms += static_cast<int>(std::count(r.begin(), r.end(), 'B'));
    }
    EXPECT_EQ(booms, 1) << after["board"];
    EXPECT_EQ(after["gauge"]["isMax"], false);
    EXPECT_EQ(after["specialGaugeCount"], 1);
}

TEST_F(FlowCases, TheBoardFadesOutOnceWhenTheGameEnds) {
    // declined offer: the board went dark when the offer came, the final popups follow without a
    // second fade; a game given up from the pause menu fades once on its way to them
    struct Case {
        const char* what;
        nlohmann::json save;
        std::string toEnd;
    };
    const Case cases[] = {
        {"the offer declined", NoFitSave(120), "drag-shape 0 0 0\nwait 2\npress CloseButton\n"},
        {"given up from the pause menu", SaveWith(kEmpty, {{4, {"##", "##"}}, {0, {"#"}}, {3, {"###"}}}, 40),
         "drag-shape 0 2 3\nback\nwait 0.6\npress RestartButton\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "data");
        Play(c.save, c.toEnd + "wait 2.5\n" + Dump("end.json") + "wait 6\n" + Dump("result.json"));
        auto end = ReadJson("end.json");
        EXPECT_EQ(end["gameEndState"], "GameEnd");
        EXPECT_EQ(end["popups"], nlohmann::json::array({"BestScorePopup"})) << end["popups"];
        EXPECT_EQ(Sounds(end, "GameOver"), 1);
        auto result = ReadJson("result.json");
        EXPECT_EQ(result["popups"], nlohmann::json::array({"GameOverPopup"}));
        EXPECT_EQ(Sounds(result, "GameOver"), 1);
    }
}

}  // namespace
