// A game survives a kill at any moment: the autoplay bot plays headless, the run is killed with
// SIGKILL at seeded moments (during clears, the revive offer, its answer, the game-over flow, or
// anywhere), started again on the same data folder, and after every kill the stored records are
// checked against what the killed runs reported on stderr.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/PrefStore.h"
#include "scenarios/ChildProcess.h"
#include "scenarios/ScenarioFixture.h"
#include "types/OnBlockType.h"

namespace {

using Clock = std::chrono::steady_clock;

/// Kills per test; BLOCKYARD_KILLS overrides it. The sanitizer build runs far slower, so it kills
/// fewer times by default.
int KillsPerTest() {
    if (const char* env = std::getenv("BLOCKYARD_KILLS")) return std::max(1, std::atoi(env));
#ifdef BLOCKYARD_SANITIZED
    return 3;
#else
    return 12;
#endif
}

/// What the runs reported, in order across all of them, and what the checks keep.
struct Model {
    std::string lastDigest;  // the last game record reported stored or loaded
    std::string lastState = "None";
    int gameEnds = 0;         // games that reached GameEnd, counted from the reports
    int spentSinceCheck = 0;  // coins the bot said it spent since the last check
    int coin = -1, block = -1, best = -1;
    int newerThanReported = 0;         // resumed records stored after the last report line (a kill between)
    int promptMark = 0;                // 1 once the rating prompt's mark is in the count
    std::set<std::string> runDigests;  // reported by the killed run (an older one must not come back)
};

/// One line of a run's stderr into the model.
void Feed(Model& m, const std::string& line) {
    // "stored GameSituation #<n> digest=<hex> score=<s> state=<state>" or "loaded GameSituation ..."
    const bool game =
        line.rfind("stored GameSituation ", 0) == 0 || line.rfind("loaded GameSituation ", 0) == 0;
    const size_t digest = line.find(" digest="), state = line.find(" state=");
    if (game && digest != std::string::npos && state != std::string::npos) {
        const std::string st = line.substr(state + 7, line.find(' ', state + 7) - state - 7);
        if (st == "GameEnd" && m.lastState != "GameEnd") ++m.gameEnds;
        m.lastState = st;
        m.lastDigest = line.substr(digest + 8, 16);
        m.runDigests.insert(m.lastDigest);
        return;
    }
    const size_t spends = line.find("spends ");
    if (line.rfind("autoplay: press ReviveCoinButton", 0) == 0 && spends != std::string::npos)
        m.spentSinceCheck += std::stoi(line.substr(spends + 7));
}

/// The phase a run was killed in, from the last lines it wrote.
std::string PhaseOf(const std::vector<std::string>& lines) {
    for (size_t i = lines.size(); i-- > 0;) {
        const std::string& l = lines[i];
        if (l.rfind("autoplay: press ReviveCoinButton", 0) == 0 ||
            l.rfind("autoplay: press CloseButton in GameOverAdPopup", 0) == 0)
            return "answering the revive offer";
        if (l.rfind("autoplay: press NewGameButton", 0) == 0) return "starting a new game";
        if (l.rfind("autoplay: press", 0) == 0 || l.rfind("autoplay: back", 0) == 0) return "closing a popup";
        if (l.find("state=ReviveBoard") != std::string::npos) return "revive offer";
        if (l.find("state=GameEnd") != std::string::npos) return "game-over flow";
        if (l.rfind("autoplay: place", 0) == 0) {
            if (l.find(" clears ") == std::string::npos) return "placing";
            // the placement's store comes after its line: past it, the clear is playing
            return i + 1 < lines.size() ? "clearing" : "placing";
        }
        if (l.rfind("loaded GameSituation", 0) == 0) return "start-up";
    }
    return "start-up";
}

/// A board with two holes in every row and column, none next to another (no line is full and
/// only single blocks fit), with a tray of three single blocks: the bot clears a few lines and
/// the game ends within a few placements.
nlohmann::json NearlyFullGame() {
    nlohmann::json grid = nlohmann::json::array();
    for (int x = 0; x < 10; ++x) {
        nlohmann::json col = nlohmann::json::array();
        for (int y = 0; y < 10; ++y) {
            const int type = (x + y) % 5 == 0 ? 0 : static_cast<int>(KQ::Logic::OnBlockType::NormalBlock);
            col.push_back({{"onBlockType", type}, {"shapeID", type ? 4 : 0}});
        }
        grid.push_back(col);
    }
    nlohmann::json pieces = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        pieces.push_back({{"shapeID", 0}, {"blockArr", {{true}}}, {"onBlockTypes", {1}}});
    nlohmann::json inGame = {{"currScore", 0},           {"breakLineCount", 0},      {"specialGaugeCount", 0},
                             {"leftChangeItemCount", 3}, {"isReviveRespone", false}, {"isCounting", false},
                             {"isCounted", false},       {"isShowBestScore", true},  {"gameEndState", 0}};
    return {{"boardData", grid},
            {"shapeDataList", pieces},
            {"saveInGameData", inGame},
            {"nextLineDic", nlohmann::json::object()},
            {"ignoreBlockIdList", nlohmann::json::array()},
            {"spawnBoomCount", {{"val", 0}}}};
}

class KillScenario : public KQ::Test::ScenarioTest, public ::testing::WithParamInterface<int> {
  protected:
    std::string DataDir() const { return (dir_ / "data").string(); }

    static pid_t Spawn(const std::vector<std::string>& args, int& readFd) {
        return KQ::Test::ChildProcess::Spawn(args, readFd);
    }
    static bool ReadLines(int fd, std::string& pending, std::vector<std::string>& out, int timeoutMs) {
        return KQ::Test::ChildProcess::ReadLines(fd, pending, out, timeoutMs);
    }

    /// Runs the bot until the chosen trigger (then a seeded delay) and kills it; returns every line
    /// it wrote.
    std::vector<std::string> RunAndKill(const std::vector<std::string>& extra, const std::string& target,
                                        std::mt19937& rng) {
        std::vector<std::string> args = {
            "--headless", "--ads",   "none", "--autoplay", "--seed",  std::to_string(GetParam()),
            "--log",      "--scene", "play", "--data-dir", DataDir(), "--seconds",
            "1000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        int fd = -1;
        const pid_t pid = Spawn(args, fd);
        EXPECT_GT(pid, 0);
        std::vector<std::string> lines;
        std::string pending;
        const auto start = Clock::now();
        const auto anyMoment = std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 250)(rng));
        // a target that does not come (a long game) ends the run after a while; the machine may be busy
        const auto giveUp = std::chrono::milliseconds(15000);
        size_t seen = 0;
        bool afterClearPlace = false;
        bool open = true;
        while (open) {
            open = ReadLines(fd, pending, lines, 1);
            bool fire = Clock::now() - start > giveUp;
            for (; seen < lines.size(); ++seen) {
                const std::string& l = lines[seen];
                if (target == "anywhere") continue;
                if (target == "clearing") {
                    if (afterClearPlace && l.rfind("stored", 0) == 0) fire = true;
                    afterClearPlace =
                        l.rfind("autoplay: place", 0) == 0 && l.find(" clears ") != std::string::npos;
                } else if (target == "revive offer") {
                    fire |= l.find("state=ReviveBoard") != std::string::npos;
                } else if (target == "answering the revive offer") {
                    fire |= l.find("in GameOverAdPopup") != std::string::npos;
                } else if (target == "game-over flow") {
                    fire |= l.find("state=GameEnd") != std::string::npos;
                }
            }
            if (target == "anywhere" && Clock::now() - start > anyMoment) fire = true;
            if (fire) {
                std::this_thread::sleep_for(
                    std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
                break;
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (ReadLines(fd, pending, lines, 50)) {
        }
        ::close(fd);
        EXPECT_TRUE(open) << "the run ended by itself before the kill:\n" << Tail(lines);
        return lines;
    }

    static std::string Tail(const std::vector<std::string>& lines) {
        std::string s;
        for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
            s += lines[i] + "\n";
        return s;
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }

    /// Every record was taken as it stands: a start that mends a record keeps its text aside first.
    void ExpectNoCopyKept(const std::string& after) {
        engine::SqlitePrefStore store(engine::SqlitePrefStore::DefaultFile(dir_ / "data"));
        for (const char* key : {"UserInfo.corrupt", "AdInfo.corrupt", "GameSituation.corrupt"})
            EXPECT_FALSE(store.HasKey(key)) << key << " kept after " << after;
    }

    /// After a kill: the store is sound, the game resumes where the reports say, and nothing the
    /// player owns went down. `killed` holds the lines of the killed run.
    void CheckAfterKill(Model& m, const std::vector<std::string>& killed, const std::string& phase) {
        SCOPED_TRACE("killed during " + phase + ", last lines:\n" + Tail(killed));
        m.runDigests.clear();
        for (const std::string& l : killed) Feed(m, l);
        // the records as stored, each taken as it stands
        const std::string exported = (dir_ / "export.json").string();
        std::string out;
        ASSERT_EQ(RunGame("--data-dir " + DataDir() + " --export-save " + exported, out), 0) << out;
        // every record exported (a record that is not sound is left out of the file)
        const nlohmann::json records = ReadJson(exported);
        for (const char* key : {"UserInfo", "AdInfo", "GameSituation"})
            ASSERT_TRUE(records.contains(key)) << key;
        ExpectNoCopyKept("the killed run");

        // a run of the game without the bot: what it loads, and what it shows
        const std::string dump = (dir_ / "check.json").string();
        ASSERT_EQ(RunGame("--headless --ads none --log --scene play --seconds 10 --data-dir " + DataDir() +
                              " --dump-state " + dump,
                          out),
                  0)
            << out;
        const std::vector<std::string> check = Lines(out);
        std::string loaded;
        for (const std::string& l : check)
            if (l.rfind("loaded GameSituation digest=", 0) == 0) loaded = l.substr(28, 16);
        ExpectNoCopyKept("the run after it");
        const bool resumedLastReported = loaded == m.lastDigest;
        if (!resumedLastReported) {
            // stored after the last report line was written (the kill came between): a newer
            // record, never an older one
            EXPECT_FALSE(m.runDigests.count(loaded)) << "resumed an older game " << loaded;
            ++m.newerThanReported;
        }
        const std::string stateBefore = m.lastState;
        for (const std::string& l : check) Feed(m, l);
        const nlohmann::json d = ReadJson(dump);
        if (stateBefore == "ReviveBoard" && resumedLastReported) {
            EXPECT_NE(std::find(d["popups"].begin(), d["popups"].end(), "GameOverAdPopup"), d["popups"].end())
                << "the revive offer is shown again: " << d["popups"].dump() << "\n"
                << Tail(check);
        }
        const int coin = d["coin"], block = d["block"], best = d["bestScore"];
        if (m.coin >= 0) {
            EXPECT_GE(coin, m.coin - m.spentSinceCheck) << "coins went down beyond what was spent";
            EXPECT_GE(block, m.block);
            EXPECT_GE(best, m.best);
        }
        m.coin = coin;
        m.block = block;
        m.best = best;
        m.spentSinceCheck = 0;
        // each finished game counted once, with the stores of every run so far
        RunGame("--data-dir " + DataDir() + " --export-save " + exported, out);
        // the result popup marks its rating prompt as shown by moving the count from 4 to 5, once
        const int counted = ReadJson(exported)["AdInfo"]["gameEndCount"]["val"];
        if (m.promptMark == 0 && m.gameEnds >= 4 && counted == m.gameEnds + 1) m.promptMark = 1;
        EXPECT_EQ(counted, m.gameEnds + m.promptMark) << Tail(check);
    }
};

TEST_P(KillScenario, AGameSurvivesKillsAtAnyMoment) {
    std::mt19937 rng(static_cast<unsigned>(GetParam()));
    Model m;
    // the records of a first start, with coins for a few revives and a game that ends soon
    std::string out;
    ASSERT_EQ(RunGame("--headless --frames 0 --data-dir " + DataDir(), out), 0) << out;
    const std::string exported = (dir_ / "first.json").string();
    ASSERT_EQ(RunGame("--data-dir " + DataDir() + " --export-save " + exported, out), 0) << out;
    nlohmann::json user = ReadJson(exported)["UserInfo"];
    user["coin"]["val"] = 350;
    const auto nearlyFull =
        Write("nearly-full.json", nlohmann::json{{"GameSituation", NearlyFullGame()}}.dump());
    const auto firstSave = Write(
        "first-save.json", nlohmann::json{{"GameSituation", NearlyFullGame()}, {"UserInfo", user}}.dump());

    const std::vector<std::string> targets = {"clearing", "revive offer", "answering the revive offer",
                                              "game-over flow", "anywhere"};
    std::map<std::string, int> phases;
    bool freshGame = true;  // the stored game is a new, empty one: start it nearly full instead
    const int kills = KillsPerTest();
    for (int k = 0; k < kills && !HasFatalFailure(); ++k) {
        std::vector<std::string> extra;
        if (freshGame) extra = {"--import-save", (k == 0 ? firstSave : nearlyFull).string()};
        const std::string target = targets[static_cast<size_t>(k) % targets.size()];
        const std::vector<std::string> lines = RunAndKill(extra, target, rng);
        const std::string phase = PhaseOf(lines);
        ++phases[phase];
        if (freshGame) {
            // an import replaces the game: what the run loaded is the imported one
            m.lastState = "None";
            m.lastDigest.clear();
        }
        CheckAfterKill(m, lines, phase);
        // a new game was dealt (or the run never got past the result): import again
        freshGame =
            m.lastState == "None" && std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
                return l.rfind("autoplay: press NewGameButton", 0) == 0;
            });
    }
    std::string summary;
    for (const auto& [phase, n] : phases) summary += " " + phase + ": " + std::to_string(n) + ";";
    std::printf(
        "[kill test seed %d] %d kills, %d games ended, %d resumed a record stored after its report line;%s\n",
        GetParam(), kills, m.gameEnds, m.newerThanReported, summary.c_str());
    // a few kills (the sanitizer build) may all come before the first game ends
    if (kills >= 10) {
        EXPECT_GT(m.gameEnds, 0) << "no game reached its end";
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, KillScenario, ::testing::Values(11, 23, 37, 41));

}  // namespace

namespace {

class AutoplayScenario : public KQ::Test::ScenarioTest {};

TEST_F(AutoplayScenario, TheBotPlaysAGameToItsEndAndTheDumpNamesTheLastStoredGame) {
    const auto save = Write("save.json", nlohmann::json{{"GameSituation", NearlyFullGame()}}.dump());
    const std::string dump = (dir_ / "end.json").string();
    std::string out;
    ASSERT_EQ(
        RunGame("--headless --autoplay --seed 11 --log --scene play --seconds 1500 --data-dir " +
                    (dir_ / "data").string() + " --import-save " + save.string() + " --dump-state " + dump,
                out),
        0);
    EXPECT_NE(out.find("autoplay: place slot"), std::string::npos);
    EXPECT_NE(out.find("in GameOverAdPopup"), std::string::npos) << "the revive offer was answered";
    EXPECT_NE(out.find("autoplay: press NewGameButton in GameOverPopup (new game)"), std::string::npos);
    EXPECT_EQ(out.find("did not land"), std::string::npos) << "every drag hits its planned cell";
    EXPECT_EQ(out.find("did not turn"), std::string::npos);
    // the dump's digest is the one the last store reported
    const size_t last = out.rfind("stored GameSituation #");
    ASSERT_NE(last, std::string::npos);
    const size_t at = out.find("digest=", last) + 7;
    const nlohmann::json d = ReadJson(dump);
    EXPECT_EQ(d["gameSituationDigest"], out.substr(at, 16));
    EXPECT_EQ(d["gameSituationDigestAtStart"].get<std::string>().size(), 16u);
}

}  // namespace
