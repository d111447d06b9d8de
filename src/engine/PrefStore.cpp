/*
 * Stores string preferences under string keys, in memory or in an SQLite file, behind one
 * process-wide store that Current returns and Install replaces. The SQLite store reads its whole
 * table into cache_ when opened and answers lookups from there. Writes go to the file first and
 * reach the cache once the file has accepted them, so a failed write throws and leaves the cached
 * value as it was. Each single write is committed by itself, while SetStrings puts a batch into
 * one transaction.
 */
#include "engine/PrefStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace engine {

// ---- the installed store ----

namespace {
std::unique_ptr<PrefStore>& Slot() {
    // Made on first use, so Current works before anything is installed.
    static std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    return store;
}
}  // namespace

PrefStore& PrefStore::Current() {
    return *Slot();
}

void PrefStore::Install(std::unique_ptr<PrefStore> store) {
    // The old store is destroyed here, so a reference taken from Current earlier must not be used
    // afterwards. Null brings back a new, empty memory store.
    Slot() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}

// Tries the given path, XDG_DATA_HOME, HOME and the user database in that order. A given path is
// used as it stands, with no folder added.
std::filesystem::path PrefStore::DataDir(const std::string& given) {
    if (!given.empty()) return std::filesystem::path(given);
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "blockyard";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        throw std::runtime_error("no data directory: neither XDG_DATA_HOME nor HOME is set");
    }
    return std::filesystem::path(home) / ".local" / "share" / "blockyard";
}

// ---- in memory ----

bool MemoryPrefStore::HasKey(const std::string& key) {
    return values_.count(key) != 0;
}

std::string MemoryPrefStore::GetString(const std::string& key, const std::string& def) {
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

void MemoryPrefStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
}
void MemoryPrefStore::DeleteKey(const std::string& key) {
    values_.erase(key);
}
void MemoryPrefStore::DeleteAll() {
    values_.clear();
}

// ---- SQLite ----

struct SqlitePrefStore::Statements {
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;

    ~Statements() {
        sqlite3_finalize(put);
        sqlite3_finalize(get);
        sqlite3_finalize(erase);
        sqlite3_finalize(eraseAll);
    }
};

namespace {
// Runs a prepared statement to its end and resets it; returns the final code.
int RunToEnd(sqlite3_stmt* st) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    // A statement must be reset before new values can be bound to it; clearing the bindings also
    // lets go of the copied texts.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}
}  // namespace

// Does not return. Without a connection there is no message to ask for, so the text comes from the
// code alone.
void SqlitePrefStore::Fail(const std::string& what, int rc) const {
    std::string msg = "preference store " + file_.string() + ": " + what + ": ";
    msg += db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    throw std::runtime_error(msg);
}

void SqlitePrefStore::Exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // Copied before the free, as err belongs to SQLite's allocator.
        std::string detail = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw std::runtime_error("preference store " + file_.string() + ": " + sql + ": " + detail);
    }
}

SqlitePrefStore::SqlitePrefStore(const std::filesystem::path& file, int busyTimeoutMs)
    : file_(file), st_(std::make_unique<Statements>()) {
    try {
        const int rc =
            sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) Fail("cannot open", rc);
        if (sqlite3_db_readonly(db_, "main") == 1) Fail("opened read-only, cannot store", SQLITE_READONLY);
        // Another writer holding the file briefly is waited for; one that keeps it is an error.
        sqlite3_busy_timeout(db_, busyTimeoutMs);

        // Switching to WAL also reads the header, so a file that is not a database fails here.
        sqlite3_stmt* mode = nullptr;
        int prc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
        if (prc != SQLITE_OK) Fail("cannot read", prc);
        prc = sqlite3_step(mode);
        std::string got;
        if (prc == SQLITE_ROW) got = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        sqlite3_finalize(mode);
        if (prc != SQLITE_ROW) Fail("cannot read", prc);
        if (got != "wal")
            throw std::runtime_error("preference store " + file_.string() + ": journal mode is " + got +
                                     ", not wal");

        Exec("PRAGMA synchronous=FULL");
        // Proves the file is writable and not held by another writer before anything is trusted to it.
        Exec("BEGIN IMMEDIATE");
        try {
            Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)");
            Exec("COMMIT");
        } catch (...) {
            // A failed step would otherwise leave the transaction open, with the write lock held.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }

        auto prepare = [this](const char* sql, sqlite3_stmt** out) {
            const int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
            if (r != SQLITE_OK) Fail(std::string("cannot prepare ") + sql, r);
        };
        prepare("INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", &st_->put);
        prepare("SELECT value FROM kv WHERE key = ?1", &st_->get);
        prepare("DELETE FROM kv WHERE key = ?1", &st_->erase);
        prepare("DELETE FROM kv", &st_->eraseAll);

        sqlite3_stmt* all = nullptr;
        prepare("SELECT key, value FROM kv", &all);
        // The loop ends on the last row and on an error alike; only SQLITE_DONE, tested below,
        // shows that the table was read in full.
        int src;
        while ((src = sqlite3_step(all)) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            // The byte count, not a terminator, sets the length, so texts with embedded zero bytes
            // survive. It is asked for after the text, so that it measures the UTF-8 form. A NULL
            // column becomes an empty string.
            std::string key(k ? k : "", size_t(sqlite3_column_bytes(all, 0)));
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            std::string value(v ? v : "", size_t(sqlite3_column_bytes(all, 1)));
            cache_[std::move(key)] = std::move(value);
        }
        sqlite3_finalize(all);
        if (src != SQLITE_DONE) Fail("cannot read", src);
    } catch (...) {
        // The destructor doesn't run for an object whose constructor throws, so statements and
        // connection are released here.
        st_.reset();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

SqlitePrefStore::~SqlitePrefStore() {
    st_.reset();
    if (db_) sqlite3_close_v2(db_);
}

bool SqlitePrefStore::HasKey(const std::string& key) {
    return cache_.count(key) != 0;
}

std::string SqlitePrefStore::GetString(const std::string& key, const std::string& def) {
    auto it = cache_.find(key);
    return it == cache_.end() ? def : it->second;
}

// Asks the file and not the cache, because another connection may have changed the row since it
// was loaded. A missing row, a NULL value or a failed read all give false, so the caller goes on
// to write and meets any lasting error there.
bool SqlitePrefStore::Holds(const std::string& key, const std::string& value) {
    sqlite3_bind_text(st_->get, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    bool same = false;
    if (sqlite3_step(st_->get) == SQLITE_ROW && sqlite3_column_type(st_->get, 0) == SQLITE_TEXT) {
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st_->get, 0));
        same = std::string_view(v ? v : "", size_t(sqlite3_column_bytes(st_->get, 0))) == value;
    }
    // A SELECT left standing on its row would keep a read transaction open.
    sqlite3_reset(st_->get);
    sqlite3_clear_bindings(st_->get);
    return same;
}

void SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
    // The file holds that text already: nothing to write, and no sync to wait for.
    if (Holds(key, value)) {
        // The cache may still hold an older text when the file was changed from elsewhere, so it
        // is brought up to date even without a write.
        cache_[key] = value;
        return;
    }
    // One statement in autocommit mode is one transaction, synced before the step returns.
    sqlite3_bind_text(st_->put, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st_->put, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    const int rc = RunToEnd(st_->put);
    if (rc != SQLITE_DONE) Fail("cannot store " + key, rc);
    cache_[key] = value;
}

void SqlitePrefStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
    bool same = true;
    // Stops asking at the first entry that differs, since one is enough to write the whole batch.
    // An empty batch counts as the same and opens no transaction.
    for (const auto& [key, value] : entries) same = same && Holds(key, value);
    if (same) {
        for (const auto& [key, value] : entries) cache_[key] = value;
        return;
    }
    // One transaction means one commit for all entries instead of one each, and a failed entry
    // undoes those before it. IMMEDIATE takes the write lock now rather than at the first insert.
    // If a key occurs twice, the later value wins.
    Exec("BEGIN IMMEDIATE");
    for (const auto& [key, value] : entries) {
        sqlite3_bind_text(st_->put, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st_->put, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
        const int rc = RunToEnd(st_->put);
        if (rc != SQLITE_DONE) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            Fail("cannot store " + key, rc);
        }
    }
    Exec("COMMIT");
    // Reached only after the commit went through, because Exec throws otherwise.
    for (const auto& [key, value] : entries) cache_[key] = value;
}

void SqlitePrefStore::DeleteKey(const std::string& key) {
    sqlite3_bind_text(st_->erase, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    const int rc = RunToEnd(st_->erase);
    // Deleting a key that isn't there also ends in SQLITE_DONE and is no error.
    if (rc != SQLITE_DONE) Fail("cannot delete " + key, rc);
    cache_.erase(key);
}

void SqlitePrefStore::DeleteAll() {
    const int rc = RunToEnd(st_->eraseAll);
    if (rc != SQLITE_DONE) Fail("cannot delete all", rc);
    cache_.clear();
}

// A passive checkpoint doesn't wait for other connections and folds back what it can. Its result
// is ignored because whatever remains in the log is still committed and readable.
void SqlitePrefStore::Save() {
    // Every store is committed already; this folds the log back into the main file.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::filesystem::path SqlitePrefStore::DefaultFile(const std::filesystem::path& dataDir) {
    std::error_code ec;
    // SQLite creates the file but not its folders, so they must exist before the store is opened.
    // Folders that are already there set no error.
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        throw std::runtime_error("cannot create data directory " + dataDir.string() + ": " + ec.message());
    return dataDir / "prefs.sqlite3";
}

}  // namespace engine
