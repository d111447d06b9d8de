/*
 * Checks the text stores that keep preferences, then the rule that picks their data directory. One
 * shared set of expectations runs against both the in-memory and the SQLite store; the tests after
 * it cover what only a file can show, such as reopening, a killed process, skipped writes, failed
 * opens and damaged or read-only files. Several of them open a second, raw sqlite3 connection to
 * the same file to look at it or lock it from outside the store. Stores are often scoped in braces
 * or reset, because the next step needs that connection closed first.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "engine/PrefStore.h"

namespace fs = std::filesystem;
using engine::MemoryPrefStore;
using engine::PrefStore;
using engine::SqlitePrefStore;

namespace {

fs::path MakeTempDir() {
    std::string tmpl = (fs::path(testing::TempDir()) / "prefstore-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer;
    // afterwards tmpl holds the real directory name.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

// googletest builds a new fixture object for each test, so the directory made by the member
// initializer below is never shared between tests.
class TempDirTest : public testing::Test {
  protected:
    // Runs before the fixture's members are destroyed, so a derived fixture may still have the
    // file open here; POSIX allows removing an open file.
    void TearDown() override { fs::remove_all(dir_); }
    // Must stay declared above file_: members are initialized in declaration order and file_ is
    // built from this path.
    fs::path dir_ = MakeTempDir();
    fs::path file_ = dir_ / "prefs.sqlite3";
};

// ---- behaviour shared by both stores ----

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PrefStore>(const fs::path&)> make;
};

class PrefStoreContract : public TempDirTest, public testing::WithParamInterface<StoreKind> {
  protected:
    // The TempDirTest base is complete before this initializer runs, so file_ is already set when
    // the factory gets it.
    std::unique_ptr<PrefStore> store_ = GetParam().make(file_);
};

TEST_P(PrefStoreContract, StoresReadsOverwritesAndDeletes) {
    PrefStore& s = *store_;
    EXPECT_FALSE(s.HasKey("userInfo"));
    // Without a fallback argument a missing key reads as the four letters NULL, not as an empty
    // text, so callers can receive that word as a value.
    EXPECT_EQ(s.GetString("userInfo"), "NULL");
    EXPECT_EQ(s.GetString("userInfo", "fallback"), "fallback");

    // Holds both kinds of quote, a newline, a two-byte UTF-8 letter and a zero byte. The zero is
    // appended as a single char because a string built from a plain literal would end there; a
    // store passing texts on as C strings would lose "tail".
    const std::string awkward = std::string("{\"a\":'1'}\n\xC3\xA9") + '\0' + "tail";
    s.SetString("userInfo", "first");
    s.SetString("userInfo", awkward);
    s.SetString("other", "");
    EXPECT_TRUE(s.HasKey("userInfo"));
    EXPECT_EQ(s.GetString("userInfo"), awkward);
    EXPECT_TRUE(s.HasKey("other"));
    // An empty text is a stored value: the fallback "x" is for missing keys only.
    EXPECT_EQ(s.GetString("other", "x"), "");

    s.DeleteKey("userInfo");
    // Deleting a key that was never stored must do nothing, without an error.
    s.DeleteKey("never-there");
    EXPECT_FALSE(s.HasKey("userInfo"));
    EXPECT_EQ(s.GetString("userInfo"), "NULL");
    EXPECT_TRUE(s.HasKey("other"));

    // several texts in one store
    s.SetStrings({{"game", "g1"}, {"user", "u1"}});
    EXPECT_EQ(s.GetString("game"), "g1");
    EXPECT_EQ(s.GetString("user"), "u1");

    // Written just before DeleteAll and followed by Save, so a store that held writes back until
    // Save would show this key again.
    s.SetString("third", "3");
    s.DeleteAll();
    s.Save();
    EXPECT_FALSE(s.HasKey("other"));
    EXPECT_FALSE(s.HasKey("third"));
    // Clearing must leave the store usable, not merely empty.
    s.SetString("after", "ok");
    EXPECT_EQ(s.GetString("after"), "ok");
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefStoreContract,
                         testing::Values(StoreKind{"Memory",
                                                   [](const fs::path&) -> std::unique_ptr<PrefStore> {
                                                       return std::make_unique<MemoryPrefStore>();
                                                   }},
                                         StoreKind{"Sqlite",
                                                   [](const fs::path& f) -> std::unique_ptr<PrefStore> {
                                                       return std::make_unique<SqlitePrefStore>(f);
                                                   }}),
                         [](const testing::TestParamInfo<StoreKind>& info) {
                             return std::string(info.param.name);
                         });

// ---- SQLite file ----

using SqlitePrefStoreTest = TempDirTest;

TEST_F(SqlitePrefStoreTest, ReopenReadsBackWhatWasLeft) {
    {
        // The braces destroy this store before the next one opens, so the values below can only
        // come from the file.
        SqlitePrefStore s(file_);
        s.SetString("kept", "value");
        s.SetString("gone", "x");
        s.SetString("changed", "old");
        s.DeleteKey("gone");
        s.SetString("changed", "new");
    }
    SqlitePrefStore again(file_);
    EXPECT_EQ(again.GetString("kept"), "value");
    EXPECT_EQ(again.GetString("changed"), "new");
    EXPECT_FALSE(again.HasKey("gone"));
    again.DeleteAll();

    // The second store is still open here, so its DeleteAll must already be visible to another
    // connection and cannot wait for closing.
    SqlitePrefStore third(file_);
    EXPECT_FALSE(third.HasKey("kept"));
}

// The child stores two texts, reports through a pipe and then sleeps until it is killed. No
// destructor or normal exit runs there, so whatever the parent reads back was durable against the
// death of the process when SetString returned.
TEST_F(SqlitePrefStoreTest, StoreSurvivesKillOfTheProcess) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        try {
            // Leaked on purpose: the process dies without closing anything.
            auto* s = new SqlitePrefStore(file_);
            s->SetString("a", "before");
            s->SetString("userInfo_Cache", "{\"coins\":42}");
        } catch (...) {
            // _exit skips the exit handlers and buffered output that the fork copied from the test
            // runner. The codes 2 and 3 also make WIFSIGNALED false in the parent.
            _exit(2);
        }
        if (write(fds[1], "stored\n", 7) != 7) _exit(3);
        // pause returns after a handled signal, hence the loop; only SIGKILL is meant to end the
        // child.
        for (;;) pause();
    }
    // The parent has to drop its own write end: otherwise read would never report end of file if
    // the child exits early, and the loop below would hang.
    close(fds[1]);
    std::string got;
    char c;
    while (got.find('\n') == std::string::npos && read(fds[0], &c, 1) == 1) got += c;
    close(fds[0]);
    kill(child, SIGKILL);
    int status = 0;
    // Reaping the child before the assertions leaves no process behind when one fails, and ensures
    // that its file locks are gone before the reopen.
    waitpid(child, &status, 0);
    ASSERT_EQ(got, "stored\n");
    ASSERT_TRUE(WIFSIGNALED(status));

    // The killed process never closed its connection, so its commits may still sit in the
    // write-ahead log; opening the file has to recover them.
    SqlitePrefStore reopened(file_);
    EXPECT_EQ(reopened.GetString("userInfo_Cache"), "{\"coins\":42}");
    EXPECT_EQ(reopened.GetString("a"), "before");
}

TEST_F(SqlitePrefStoreTest, TextsStoredTogetherAreOneTransaction) {
    {
        SqlitePrefStore s(file_);
        s.SetStrings({{"GameSituation", "ended"}, {"AdInfo", "counted"}});
    }
    SqlitePrefStore reopened(file_);
    EXPECT_EQ(reopened.GetString("GameSituation"), "ended");
    EXPECT_EQ(reopened.GetString("AdInfo"), "counted");
}

TEST_F(SqlitePrefStoreTest, StoringTheTextTheFileHoldsWritesNothing) {
    SqlitePrefStore s(file_);
    s.SetStrings({{"UserInfo", "u"}, {"AdInfo", "a"}});
    // Has to stay open for the whole test: data_version values are only comparable when read on
    // the same connection.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // data_version moves whenever another connection commits to the file
    auto version = [other] {
        // Stays -1 if the query never delivers a row.
        int v = -1;
        sqlite3_exec(
            other, "PRAGMA data_version",
            [](void* out, int, char** row, char**) {
                *static_cast<int*>(out) = std::atoi(row[0]);
                // Anything but 0 would make sqlite3_exec stop and report an abort.
                return 0;
            },
            &v, nullptr);
        return v;
    };
    // Taken after the first SetStrings, so that commit is already part of the baseline.
    const int before = version();
    s.SetString("UserInfo", "u");
    s.SetStrings({{"UserInfo", "u"}, {"AdInfo", "a"}});
    EXPECT_EQ(version(), before);
    // One differing text among the two is enough to cause a commit.
    s.SetStrings({{"UserInfo", "u"}, {"AdInfo", "b"}});
    EXPECT_NE(version(), before);
    // the file decides, not what this store last wrote: another writer changed it meanwhile
    ASSERT_EQ(sqlite3_exec(other, "UPDATE kv SET value='x' WHERE key='UserInfo'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The store itself last wrote "u" while the file now says "x". Comparing with a remembered
    // value would skip this write and leave "x" in place.
    s.SetString("UserInfo", "u");
    sqlite3_close(other);
    EXPECT_EQ(SqlitePrefStore(file_).GetString("UserInfo"), "u");
}

TEST_F(SqlitePrefStoreTest, FileIsWalWithOneKvTable) {
    {
        SqlitePrefStore s(file_);
        s.SetString("k", "v");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Both stay empty if their query fails or returns no row, so the comparisons at the end fail
    // as well. WAL mode is recorded in the database file, which is why a plain new connection
    // reports it.
    std::string mode, kv;
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) = v[0];
            return 0;
        },
        &mode, nullptr);
    sqlite3_exec(
        db, "SELECT value FROM kv WHERE key='k'",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) = v[0];
            return 0;
        },
        &kv, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(mode, "wal");
    EXPECT_EQ(kv, "v");
}

TEST_F(SqlitePrefStoreTest, OpenFailsLoudlyWithThePath) {
    auto expectThrowNaming = [](const fs::path& file, int busyMs) {
        try {
            SqlitePrefStore s(file, busyMs);
            // Reached only when the constructor returns. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "opened " << file;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    };
    // Not a database.
    const fs::path junk = dir_ / "junk.sqlite3";
    // The temporary stream is destroyed at the end of this statement, so the text is flushed and
    // the file closed before the store opens it.
    std::ofstream(junk)
        << "this is not a database file, just some text that is long enough to look like a header";
    expectThrowNaming(junk, 0);
    // A folder that is not there.
    expectThrowNaming(dir_ / "missing" / "prefs.sqlite3", 0);
    // Another writer holds the file.
    { SqlitePrefStore first(file_); }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything. The failure
    // expected next shows that opening a store needs that lock too, even on a file that is already
    // set up.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    expectThrowNaming(file_, 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The braces matter: with parentheses this statement would declare a variable called file_
    // instead of opening the store.
    EXPECT_NO_THROW(SqlitePrefStore{file_});
}

// ---- opening the game's store ----

std::string ReadBytes(const fs::path& p) {
    // Binary mode keeps each byte as it is; a file that cannot be opened gives an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SqlitePrefStoreTest, AStoreThatCannotBeReadIsKeptAsideAndANewOneStarted) {
    // a store with records whose table pages are then overwritten: its header still reads
    std::string damaged;
    {
        SqlitePrefStore s(file_);
        // 6000 bytes push the file past two blocks of 4096, which leaves plenty to damage behind
        // the first one.
        s.SetString("UserInfo", std::string(6000, 'u'));
    }
    // Read only after the store has closed: closing the last connection moves the write-ahead log
    // into the main file, so these bytes hold the record.
    damaged = ReadBytes(file_);
    ASSERT_GT(damaged.size(), 8192u);
    // The first 4096 bytes stay intact, so SQLite still accepts the file as a database and meets
    // the damage only when it reads further.
    for (size_t i = 4096; i < damaged.size(); ++i) damaged[i] = static_cast<char>(0xA5);
    fs::remove(file_);

    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"zero bytes", "", "(it is empty)"},
        {"not a database", "these bytes are no store at all, just a text long enough to be a header",
         "(file is not a database)"},
        {"damaged pages", damaged, "(database disk image is malformed)"},
    };
    // an earlier copy is never replaced: the first free number is taken
    std::ofstream(dir_ / "prefs.sqlite3.corrupt") << "an earlier copy";
    // The plain ".corrupt" name is taken above, so the three cases get ".corrupt.2", ".corrupt.3"
    // and ".corrupt.4" in turn. Each copy stays in the directory and pushes the next one up.
    int n = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file_);
        // Streaming a std::string writes its full length, including the zero bytes in the damaged
        // database.
        std::ofstream(file_, std::ios::binary) << c.bytes;
        const fs::path aside = dir_ / ("prefs.sqlite3.corrupt." + std::to_string(n++));
        auto opened = SqlitePrefStore::OpenForGame(file_);
        ASSERT_TRUE(opened.store);
        EXPECT_FALSE(opened.readOnly);
        EXPECT_EQ(opened.notice, "the save store " + file_.string() + " could not be read " + c.says +
                                     ": kept aside as " + aside.string() + ", a new one is started");
        EXPECT_EQ(ReadBytes(aside), c.bytes) << "the file is kept as it was";
        EXPECT_FALSE(opened.store->HasKey("UserInfo"));
        opened.store->SetString("UserInfo", "new");
        // Closes the new store, so the next line reads from the file and the following case can
        // replace it.
        opened.store.reset();
        EXPECT_EQ(SqlitePrefStore(file_).GetString("UserInfo"), "new") << "the new store is a real one";
    }
    EXPECT_EQ(ReadBytes(dir_ / "prefs.sqlite3.corrupt"), "an earlier copy");
}

TEST_F(SqlitePrefStoreTest, ASoundStoreOpensAsItIs) {
    { SqlitePrefStore(file_).SetString("UserInfo", "kept"); }
    auto opened = SqlitePrefStore::OpenForGame(file_);
    EXPECT_EQ(opened.notice, "");
    EXPECT_FALSE(opened.readOnly);
    EXPECT_EQ(opened.store->GetString("UserInfo"), "kept");
    // Tells the file-backed store apart from an in-memory stand-by, which could return the same
    // text.
    EXPECT_NE(dynamic_cast<SqlitePrefStore*>(opened.store.get()), nullptr);
    EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite3.corrupt"));
    // another writer holding the file is no damage: it is left where it is
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Dropped while the other connection holds the lock, so the next line meets that lock with a
    // fresh connection.
    opened.store.reset();
    EXPECT_THROW(SqlitePrefStore(file_, 0), SqlitePrefStore::Error);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

TEST_F(SqlitePrefStoreTest, AReadOnlyFileIsReadIntoMemoryAndSaysSo) {
    { SqlitePrefStore(file_).SetString("UserInfo", "kept"); }
    fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Permission bits do not bind root, so access reports the file as writable and the case cannot
    // be set up for that user.
    if (::access(file_.c_str(), W_OK) == 0) {
        fs::permissions(file_, fs::perms::owner_all);
        GTEST_SKIP() << "this user (root) can write a file that is read-only; the whole program's test "
                        "runs the read-only case as another user";
    }
    const std::string before = ReadBytes(file_);
    // opened as it used to be, the line says what is wrong (not "not an error")
    try {
        SqlitePrefStore s(file_);
        ADD_FAILURE() << "opened a read-only file for storing";
    } catch (const SqlitePrefStore::Error& e) {
        EXPECT_NE(std::string(e.what()).find(
                      "opened read-only, cannot store: attempt to write a readonly database"),
                  std::string::npos)
            << e.what();
    }
    auto opened = SqlitePrefStore::OpenForGame(file_);
    EXPECT_TRUE(opened.readOnly);
    EXPECT_EQ(opened.notice, "the save file " + file_.string() + " is read-only: progress will not be kept");
    EXPECT_EQ(opened.store->GetString("UserInfo"), "kept");
    // The change is visible through the open store, yet the byte comparison below proves that it
    // never reaches the file.
    opened.store->SetString("UserInfo", "changed");
    EXPECT_EQ(opened.store->GetString("UserInfo"), "changed");
    EXPECT_EQ(ReadBytes(file_), before);
    fs::permissions(file_, fs::perms::owner_all);
}

TEST_F(SqlitePrefStoreTest, DefaultFileCreatesTheDataDir) {
    // Neither "a" nor "blockyard" exists yet, so DefaultFile must create the parent directories as
    // well.
    const fs::path data = dir_ / "a" / "blockyard";
    EXPECT_EQ(SqlitePrefStore::DefaultFile(data), data / "prefs.sqlite3");
    EXPECT_TRUE(fs::is_directory(data));
}

// ---- data dir rule ----

class DataDirTest : public testing::Test {
  protected:
    void SetUp() override {
        Keep("XDG_DATA_HOME", xdg_);
        Keep("HOME", home_);
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", xdg_);
        Restore("HOME", home_);
    }
    // Leaves the slot empty for an unset variable, so Restore can tell "unset" from "set to an
    // empty text". The value is copied because a later setenv may invalidate the pointer from
    // getenv.
    static void Keep(const char* name, std::optional<std::string>& slot) {
        if (const char* v = std::getenv(name)) slot = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot)
            setenv(name, slot->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> xdg_, home_;
};

TEST_F(DataDirTest, GivenThenXdgThenHome) {
    struct Case {
        const char* given;
        // A null pointer means the variable is unset, while "" means it is set but empty; both
        // must fall through to HOME.
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/given/dir", "/xdg", "/given/dir"},
        {"", "/xdg", "/xdg/blockyard"},
        {"", nullptr, "/home/player/.local/share/blockyard"},
        {"", "", "/home/player/.local/share/blockyard"},
        {"", "relative/xdg", "/home/player/.local/share/blockyard"},
    };
    setenv("HOME", "/home/player", 1);
    for (const auto& c : cases) {
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        // A given directory is used as it stands, while the other two sources get a suffix: "/xdg"
        // becomes "/xdg/blockyard". A relative XDG value is ignored, so "relative/xdg" ends up
        // under HOME.
        EXPECT_EQ(PrefStore::DataDir(c.given), fs::path(c.expected))
            << c.given << " / " << (c.xdg ? c.xdg : "unset");
    }
}

}  // namespace
