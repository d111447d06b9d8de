// The save store when it goes wrong, as a player meets it: a disk that fills up while the game
// starts or quits, a store file that cannot be read, a data folder that cannot be written. And
// the start-up's other refusals that must come before anything runs: the texts table, numbers no
// clock or script can hold.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/ScenarioFixture.h"

namespace fs = std::filesystem;

namespace {

class StoreFailureScenario : public KQ::Test::ScenarioTest {
  protected:
    fs::path Data() const { return dir_ / "data"; }
    fs::path Store() const { return Data() / "prefs.sqlite3"; }

    int Run(const std::string& args, std::string& out) {
        return RunGame("--headless --ads none --seed 7 --data-dir " + Data().string() + " " + args, out);
    }

    /// A fresh store whose every record store after the first `good` fails as a full disk fails
    /// (a trigger refuses the row; SQLite reports it like any failed write). The keys that were
    /// stored are listed in the table `stored`.
    void MakeStoreThatFillsUp(int good) {
        fs::create_directories(Data());
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        const std::string sql =
            "PRAGMA journal_mode=WAL;"
            "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT);"
            "CREATE TABLE stored(n INTEGER PRIMARY KEY, key TEXT);"
            "CREATE TRIGGER full BEFORE INSERT ON kv BEGIN"
            "  SELECT RAISE(ABORT, 'database or disk is full') WHERE (SELECT count(*) FROM stored) >= " +
            std::to_string(good) +
            ";"
            "  INSERT INTO stored(key) VALUES(NEW.key);"
            "END;";
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    /// The keys stored so far, oldest first.
    std::vector<std::string> StoredKeys() {
        std::vector<std::string> keys;
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(Store().c_str(), &db), SQLITE_OK);
        sqlite3_exec(
            db, "SELECT key FROM stored ORDER BY n",
            [](void* out, int, char** v, char**) {
                static_cast<std::vector<std::string>*>(out)->push_back(v[0]);
                return 0;
            },
            &keys, nullptr);
        sqlite3_close(db);
        return keys;
    }

    static std::vector<std::string> Lines(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    /// Runs the game as the unprivileged user when the test runs as root (root writes into any
    /// folder), else as this user. -1 when the other user cannot be taken.
    int RunAsPlayer(const std::string& args, std::string& out) {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::dup2(fds[1], 2);
            ::close(fds[0]);
            ::close(fds[1]);
            if (::geteuid() == 0) {
                constexpr uid_t kNobody = 65534;
                if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                    ::_exit(126);
            }
            std::vector<std::string> words{BLOCKYARD_EXE};
            std::istringstream in("--headless --ads none --seed 7 --data-dir " + Data().string() + " " +
                                  args);
            for (std::string w; in >> w;) words.push_back(w);
            std::vector<char*> argv;
            for (auto& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out.clear();
        char buf[512];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
        ::close(fds[0]);
        int st = 0;
        ::waitpid(pid, &st, 0);
        if (!WIFEXITED(st) || WEXITSTATUS(st) == 126) return -1;
        return WEXITSTATUS(st);
    }

    static std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace

TEST_F(StoreFailureScenario, AStoreThatFailsAtStartUpOrQuitEndsWithOneLineAndStatus3) {
    // how many stores a short run into play makes, and which is the last (the one at quit)
    MakeStoreThatFillsUp(1000);
    std::string out;
    ASSERT_EQ(Run("--scene play --frames 30", out), 0) << out;
    const std::vector<std::string> keys = StoredKeys();
    ASSERT_GE(keys.size(), 3u);

    const struct {
        const char* when;
        int good;  // stores that still succeed
        std::string key;
    } cases[] = {
        {"the first record of a new player", 0, keys.front()},
        {"the game stored as play opens", 2, keys[2]},
        {"the store at quit", int(keys.size()) - 1, keys.back()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        fs::remove_all(Data());
        MakeStoreThatFillsUp(c.good);
        EXPECT_EQ(Run("--scene play --frames 30", out), 3) << out;
        const auto lines = Lines(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_EQ(lines[0].rfind("blockyard: ", 0), 0u) << out;
        EXPECT_NE(lines[0].find("cannot store " + c.key + ": database or disk is full"), std::string::npos)
            << out;
        EXPECT_NE(lines[0].find(Store().string()), std::string::npos) << out;
    }
}

TEST_F(StoreFailureScenario, AnUnreadableStoreIsKeptAsideAndSaidSo) {
    fs::create_directories(Data());
    const struct {
        const char* what;
        std::string bytes;
        const char* aside;
    } cases[] = {
        {"zero bytes", "", "prefs.sqlite3.corrupt"},
        {"not a database", "a text where the store should be, long enough to be read as a header",
         "prefs.sqlite3.corrupt.2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Store());
        std::ofstream(Store(), std::ios::binary) << c.bytes;
        std::string out;
        ASSERT_EQ(Run("--frames 2", out), 0) << out;
        const auto lines = Lines(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_NE(lines[0].find("kept aside as " + (Data() / c.aside).string() + ", a new one is started"),
                  std::string::npos)
            << out;
        EXPECT_EQ(Bytes(Data() / c.aside), c.bytes);
        // a new player was started in a new store, and it was kept
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(Store().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        int users = 0;
        sqlite3_exec(
            db, "SELECT count(*) FROM kv WHERE key='UserInfo'",
            [](void* n, int, char** v, char**) {
                *static_cast<int*>(n) = std::atoi(v[0]);
                return 0;
            },
            &users, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(users, 1);
    }
    // the log says it too
    fs::remove(Store());
    std::ofstream(Store()) << "";
    std::string out;
    ASSERT_EQ(Run("--frames 2 --log", out), 0) << out;
    EXPECT_NE(out.find("[warning] the save store"), std::string::npos) << out;
}

TEST_F(StoreFailureScenario, AReadOnlyDataFolderPlaysWithoutKeepingAndExportsWhatItHolds) {
    std::string out;
    ASSERT_EQ(Run("--frames 2", out), 0) << out;
    ASSERT_EQ(Run("--export-save " + (dir_ / "before.json").string(), out), 0) << out;
    const std::string stored = Bytes(Store());

    fs::create_directories(dir_ / "out");
    fs::permissions(dir_ / "out", fs::perms::all);  // the player writes the export here
    fs::permissions(Data(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    for (const auto& e : fs::directory_iterator(Data()))
        fs::permissions(e.path(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const int played = RunAsPlayer("--scene play --frames 30", out);
    if (played == -1) {
        fs::permissions(Data(), fs::perms::owner_all);
        GTEST_SKIP() << "cannot run the game as a user the folder is read-only for";
    }
    EXPECT_EQ(played, 0) << out;
    const auto lines = Lines(out);
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0],
              "blockyard: the data folder " + Data().string() + " is read-only: progress will not be kept");
    EXPECT_EQ(Bytes(Store()), stored) << "nothing was written";

    const fs::path exported = dir_ / "out" / "after.json";
    EXPECT_EQ(RunAsPlayer("--export-save " + exported.string(), out), 0) << out;
    EXPECT_EQ(ReadJson(exported), ReadJson(dir_ / "before.json"));
    // an import into a store that cannot keep it is refused, not pretended
    EXPECT_EQ(RunAsPlayer("--import-save " + (dir_ / "before.json").string(), out), 3) << out;
    EXPECT_NE(out.find("--import-save: the save store cannot be written, nothing is imported"),
              std::string::npos)
        << out;
    fs::permissions(Data(), fs::perms::owner_all);
}

TEST_F(StoreFailureScenario, StartUpRefusesWhatCannotRunWithOneLineAndStatus2) {
    // the English texts are content like the tables
    const fs::path res = dir_ / "res";
    fs::copy(BLOCKYARD_RESOURCES, res, fs::copy_options::recursive);
    const fs::path en = res / "Loc" / "en.json";
    const std::string shipped = Bytes(en);
    const fs::path script = Write("s.txt", "wait 1\nframes 99999999999\n");
    const fs::path drag = Write("drag.txt", "drag-shape 4294967296 0 0\n");
    const struct {
        std::string args;
        std::string texts;  // en.json's text, "-" for none
        std::string line;
    } cases[] = {
        {"--frames 1", "-", "blockyard: Loc/en.json: text table not found under " + res.string()},
        {"--frames 1", "{\"play\": ", "blockyard: Loc/en.json: is not valid JSON"},
        {"--frames 1", "{\"play\": 3}", "blockyard: Loc/en.json: play must be a text"},
        {"--script " + script.string(), shipped,
         "blockyard: " + script.string() + ":2: argument 1 of \"frames\" must be from 0 to 10000000"},
        {"--scene play --script " + drag.string(), shipped,
         "blockyard: " + drag.string() + ":1: argument 1 of \"drag-shape\" must be from 0 to 2"},
        {"--now 2300-01-01T00:00:00", shipped, "blockyard: --now needs a local date-time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args + " / " + c.texts.substr(0, 20));
        fs::remove(en);
        if (c.texts != "-") std::ofstream(en, std::ios::binary) << c.texts;
        std::string out;
        EXPECT_EQ(Run("--resources " + res.string() + " " + c.args, out), 2) << out;
        const auto lines = Lines(out);
        ASSERT_EQ(lines.size(), 1u) << out;
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << out;
    }
}
