/*
 * Keeps key/value texts behind one replaceable process-wide store, which is either a plain map or
 * a SQLite file with a map in front. The SQLite store loads the whole table when it opens and
 * answers reads from that map. Writes go to the file first and reach the map only once SQLite has
 * accepted them, so a failed write leaves the old values readable. Opening for the game chooses
 * between the file itself, a memory copy of a file that cannot be written, and a new file after
 * the old one is moved aside.
 */
#include "engine/PrefStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace engine {

// ---- the installed store ----

namespace {
// A function-local static is built on first call, so the store is ready even if other static
// initialisers ask for it.
std::unique_ptr<PrefStore>& Slot() {
    static std::unique_ptr<PrefStore> store = std::make_unique<MemoryPrefStore>();
    return store;
}
}  // namespace

PrefStore& PrefStore::Current() {
    return *Slot();
}

void PrefStore::Install(std::unique_ptr<PrefStore> store) {
    // Null installs an empty memory store, so Current() can dereference without a check. The
    // previous store is destroyed here, and references taken from Current() earlier dangle.
    Slot() = store ? std::move(store) : std::make_unique<MemoryPrefStore>();
}

std::filesystem::path PrefStore::DataDir(const std::string& given) {
    // A given directory is used as it is, without the "blockyard" subfolder.
    if (!given.empty()) return std::filesystem::path(given);
    // Only an absolute XDG_DATA_HOME counts; a relative one is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "blockyard";
    std::string home;
    // An empty HOME counts as unset and falls through to the user's password entry. HOME=/home/u
    // gives /home/u/.local/share/blockyard.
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
    // Only a missing key yields def; a stored empty text comes back as empty.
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

    // Finalizing null does nothing, so a set that was only partly prepared can be destroyed too.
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
    // A reset keeps the bound values, so they are cleared separately; the code returned is the one
    // from the last step, not from the reset.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}
}  // namespace

void SqlitePrefStore::Fail(const std::string& what, int rc) const {
    // the connection's own message when it has one ("not an error" says nothing)
    const bool own = db_ && sqlite3_errcode(db_) != SQLITE_OK;
    std::string msg = "preference store " + file_.string() + ": " + what + ": ";
    msg += own ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // The mask drops SQLite's extended detail and leaves the primary code: 266 (a read I/O error)
    // becomes 10, SQLITE_IOERR. Callers compare against primary codes.
    throw Error(msg, (own ? sqlite3_errcode(db_) : rc) & 0xff);
}

void SqlitePrefStore::Exec(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        // The message is copied before its buffer is freed; SQLite may leave err null, and then
        // the generic text for rc is used.
        std::string detail = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        throw Error("preference store " + file_.string() + ": " + sql + ": " + detail, rc & 0xff);
    }
}

SqlitePrefStore::SqlitePrefStore(const std::filesystem::path& file, int busyTimeoutMs)
    : file_(file), st_(std::make_unique<Statements>()) {
    try {
        const int rc =
            sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        // A failed open usually still yields a handle, which Fail reads for its message and the
        // outer catch closes.
        if (rc != SQLITE_OK) Fail("cannot open", rc);
        // SQLite quietly falls back to a read-only connection when the file is write-protected, so
        // this has to be asked for; otherwise the first store would be the one to fail.
        if (sqlite3_db_readonly(db_, "main") == 1) Fail("opened read-only, cannot store", SQLITE_READONLY);
        // Another writer holding the file briefly is waited for; one that keeps it is an error.
        sqlite3_busy_timeout(db_, busyTimeoutMs);

        // Switching to WAL also reads the header, so a file that is not a database fails here.
        sqlite3_stmt* mode = nullptr;
        int prc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
        if (prc != SQLITE_OK) Fail("cannot read", prc);
        prc = sqlite3_step(mode);
        std::string got;
        // The column text belongs to the statement and dies with it, so it is copied before the
        // finalize.
        if (prc == SQLITE_ROW) got = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        sqlite3_finalize(mode);
        if (prc != SQLITE_ROW) Fail("cannot read", prc);
        // A refused switch is not an SQLite error: the row just names the old mode, such as
        // "delete". Hence the comparison, and code 0 in the Error.
        if (got != "wal")
            throw Error("preference store " + file_.string() + ": journal mode is " + got + ", not wal", 0);

        // In WAL mode FULL syncs the log at every commit; with NORMAL the last commits could be
        // lost in a power cut.
        Exec("PRAGMA synchronous=FULL");
        // Proves the file is writable and not held by another writer before anything is trusted to it.
        Exec("BEGIN IMMEDIATE");
        try {
            Exec("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)");
            Exec("COMMIT");
        } catch (...) {
            // The rollback's own result is ignored so that the first error is the one that reaches
            // the caller.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }

        auto prepare = [this](const char* sql, sqlite3_stmt** out) {
            // The persistent flag tells SQLite that the statement will be kept for long and
            // reused.
            const int r = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
            if (r != SQLITE_OK) Fail(std::string("cannot prepare ") + sql, r);
        };
        prepare("INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", &st_->put);
        prepare("SELECT value FROM kv WHERE key = ?1", &st_->get);
        prepare("DELETE FROM kv WHERE key = ?1", &st_->erase);
        prepare("DELETE FROM kv", &st_->eraseAll);

        // The load fills the map that HasKey and GetString read from. What another connection
        // writes afterwards does not show up there.
        sqlite3_stmt* all = nullptr;
        prepare("SELECT key, value FROM kv", &all);
        int src;
        while ((src = sqlite3_step(all)) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            // The byte count is asked for after the text, so it is the length of the UTF-8 form,
            // and it keeps embedded zero bytes. A NULL column becomes an empty text.
            std::string key(k ? k : "", size_t(sqlite3_column_bytes(all, 0)));
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            std::string value(v ? v : "", size_t(sqlite3_column_bytes(all, 1)));
            cache_[std::move(key)] = std::move(value);
        }
        sqlite3_finalize(all);
        if (src != SQLITE_DONE) Fail("cannot read", src);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the statements and the
        // connection are released here, in the same order as there.
        st_.reset();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

SqlitePrefStore::~SqlitePrefStore() {
    // The statements go before the connection, since an unfinalized statement would keep the
    // closed connection alive.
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

bool SqlitePrefStore::Holds(const std::string& key, const std::string& value) {
    sqlite3_bind_text(st_->get, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    bool same = false;
    // The type check keeps a NULL value from passing as an empty text. A failing step also gives
    // false, so the caller goes on to write and reports the error from there.
    if (sqlite3_step(st_->get) == SQLITE_ROW && sqlite3_column_type(st_->get, 0) == SQLITE_TEXT) {
        const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st_->get, 0));
        same = std::string_view(v ? v : "", size_t(sqlite3_column_bytes(st_->get, 0))) == value;
    }
    // Left unreset, the SELECT would keep its read transaction open and hold back checkpoints.
    sqlite3_reset(st_->get);
    sqlite3_clear_bindings(st_->get);
    return same;
}

void SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
    // The file holds that text already: nothing to write, and no sync to wait for.
    if (Holds(key, value)) {
        // The file may have been changed by another connection since the load, so the map is
        // brought in line even though nothing is written.
        cache_[key] = value;
        return;
    }
    // One statement in autocommit mode is one transaction, synced before the step returns.
    sqlite3_bind_text(st_->put, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st_->put, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    const int rc = RunToEnd(st_->put);
    // Fail throws, so the map below changes only after the file has.
    if (rc != SQLITE_DONE) Fail("cannot store " + key, rc);
    cache_[key] = value;
}

void SqlitePrefStore::SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
    bool same = true;
    // The first entry that differs stops the lookups. An empty list counts as the same and returns
    // without a transaction.
    for (const auto& [key, value] : entries) same = same && Holds(key, value);
    if (same) {
        for (const auto& [key, value] : entries) cache_[key] = value;
        return;
    }
    // IMMEDIATE takes the write lock now, so any wait for another writer happens before the first
    // entry rather than midway.
    Exec("BEGIN IMMEDIATE");
    for (const auto& [key, value] : entries) {
        sqlite3_bind_text(st_->put, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st_->put, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
        const int rc = RunToEnd(st_->put);
        if (rc != SQLITE_DONE) {
            // Undoes the entries already put in this batch; rc was saved beforehand and still
            // names the failure.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            Fail("cannot store " + key, rc);
        }
    }
    Exec("COMMIT");
    // Reached only after a successful commit. If a key appears twice, the later value wins both in
    // the file and here.
    for (const auto& [key, value] : entries) cache_[key] = value;
}

void SqlitePrefStore::DeleteKey(const std::string& key) {
    sqlite3_bind_text(st_->erase, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    // Deleting a key that is absent matches no row and still ends in SQLITE_DONE, so it is no
    // error.
    const int rc = RunToEnd(st_->erase);
    if (rc != SQLITE_DONE) Fail("cannot delete " + key, rc);
    cache_.erase(key);
}

void SqlitePrefStore::DeleteAll() {
    const int rc = RunToEnd(st_->eraseAll);
    if (rc != SQLITE_DONE) Fail("cannot delete all", rc);
    cache_.clear();
}

// A passive checkpoint copies what it can without waiting for readers or writers. Its result is
// ignored because durability does not depend on it.
void SqlitePrefStore::Save() {
    // Every store is committed already; this folds the log back into the main file.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// ---- opening the game's store ----

namespace {

namespace fs = std::filesystem;

// A path that does not exist counts as not writable too.
bool CanWrite(const fs::path& p) {
    return ::access(p.c_str(), W_OK) == 0;
}

// A missing file and an empty one both give 0, which lets callers treat an absent log like an
// empty one.
std::uintmax_t SizeOr0(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path p = file;
    // += appends to the file name itself, giving "prefs.sqlite3-wal"; / would begin a new path
    // component.
    p += suffix;
    return p;
}

// The first of <file>.corrupt, <file>.corrupt.2, ... that is not taken (with its -wal either).
fs::path FreeAsideName(const fs::path& file) {
    for (int n = 1;; ++n) {
        const fs::path p = WithSuffix(file, n == 1 ? ".corrupt" : ".corrupt." + std::to_string(n));
        // symlink_status does not follow links, so even a dangling link counts as a taken name.
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(p, ec)) &&
            !fs::exists(fs::symlink_status(WithSuffix(p, "-wal"), ec)))
            return p;
    }
}

// "file:" URI of a path, every byte that is not plainly safe percent-encoded.
std::string FileUri(const fs::path& file, const char* query) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(file).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            // A space (0x20) becomes %20: the high four bits pick '2', the low four '0'. An
            // unescaped '?' in a file name would start the query part.
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + query;
}

// Result codes that say the file holds no store the game can read.
bool IsUnreadableStore(int code) {
    // Codes such as busy or an I/O error are left out because they say nothing against the
    // contents; OpenForGame passes those on instead of replacing the file.
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

}  // namespace

std::map<std::string, std::string> SqlitePrefStore::ReadAll(const fs::path& file) {
    // Reads through `uri`; SQLITE_OK with `out` filled, or the failing code.
    auto read = [&](const std::string& uri, std::map<std::string, std::string>& out, std::string& why) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* all = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &all, nullptr);
        // SQLite reports a missing table with its general error code, so only the message tells it
        // apart from other failures.
        if (rc == SQLITE_ERROR && db && std::string_view(sqlite3_errmsg(db)).starts_with("no such table")) {
            sqlite3_close_v2(db);
            return SQLITE_OK;  // a store that never held anything
        }
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(all);
            if (rc != SQLITE_ROW) break;
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
            std::string key(k ? k : "", size_t(sqlite3_column_bytes(all, 0)));
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
            out[std::move(key)] = std::string(v ? v : "", size_t(sqlite3_column_bytes(all, 1)));
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        // The message and code are taken before the close below, since both belong to the
        // connection.
        const bool own = db && sqlite3_errcode(db) != SQLITE_OK;
        if (rc != SQLITE_OK)
            why = "preference store " + file.string() +
                  ": cannot read: " + (own ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        const int code = rc == SQLITE_OK ? SQLITE_OK : (own ? sqlite3_errcode(db) : rc) & 0xff;
        sqlite3_finalize(all);
        sqlite3_close_v2(db);
        return code;
    };
    std::map<std::string, std::string> values;
    std::string why;
    // The ordinary open comes first because it also sees stores that are still only in the log.
    int rc = read(FileUri(file, ""), values, why);
    // A store in WAL mode wants its -shm index next to it; in a folder that cannot be written it
    // can only be read as a fixed file, which is right as long as no log of later stores lies
    // beside it.
    if ((rc == SQLITE_CANTOPEN || rc == SQLITE_READONLY) && SizeOr0(WithSuffix(file, "-wal")) == 0) {
        // The failed attempt may have filled in some rows already.
        values.clear();
        rc = read(FileUri(file, "?immutable=1"), values, why);
    }
    if (rc != SQLITE_OK) throw Error(why, rc);
    return values;
}

SqlitePrefStore::Opened SqlitePrefStore::OpenForGame(const fs::path& file) {
    std::error_code ec;
    // A bare name such as "prefs.sqlite3" has no parent path, so the current folder is checked.
    const fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const bool exists = fs::exists(fs::symlink_status(file, ec));
    // SQLite keeps its log and index next to the file: both must be writable
    if (!CanWrite(dir) || (exists && !CanWrite(file))) {
        const std::string where =
            CanWrite(dir) ? "the save file " + file.string() : "the data folder " + dir.string();
        // Errors from ReadAll go straight to the caller; in this branch nothing is moved or
        // created.
        auto values = exists ? ReadAll(file) : std::map<std::string, std::string>{};
        return {std::make_unique<MemoryPrefStore>(std::move(values)),
                where + " is read-only: progress will not be kept", true};
    }
    std::string why;
    // SQLite would accept a zero-byte file as a new database and the lost save would go unnoticed,
    // so it is handled as unreadable. A non-empty log beside it may still hold the stores, and
    // then the file is opened normally.
    if (exists && fs::is_regular_file(file, ec) && SizeOr0(file) == 0 &&
        SizeOr0(WithSuffix(file, "-wal")) == 0) {
        why = "it is empty";
    } else if (exists && ::access(file.c_str(), R_OK) != 0) {
        why = "it cannot be read";
    } else {
        try {
            // A file that does not exist yet also comes this way and is created, with no notice.
            return {std::make_unique<SqlitePrefStore>(file), ""};
        } catch (const Error& e) {
            // A store that is merely locked, or on a failing disk, may be intact, so it is not
            // moved aside.
            if (!IsUnreadableStore(e.code)) throw;
            why = sqlite3_errstr(e.code);
        }
    }
    // keep what is there for a person to look at, its log with it; the index is rebuilt
    const fs::path aside = FreeAsideName(file);
    // The failed constructor has closed its connection by now, so this store no longer holds the
    // file being renamed.
    fs::rename(file, aside, ec);
    if (ec)
        throw Error("preference store " + file.string() + ": cannot keep it aside as " + aside.string() +
                        ": " + ec.message(),
                    0);
    // SQLite finds a log by the database's name, so it must follow under the new name to stay
    // usable with the kept file and not lie beside the new one.
    if (fs::exists(WithSuffix(file, "-wal"), ec))
        fs::rename(WithSuffix(file, "-wal"), WithSuffix(aside, "-wal"), ec);
    fs::remove(WithSuffix(file, "-shm"), ec);
    // A failure to create the replacement is not caught; it reaches the caller as Error.
    return {std::make_unique<SqlitePrefStore>(file), "the save store " + file.string() +
                                                         " could not be read (" + why + "): kept aside as " +
                                                         aside.string() + ", a new one is started"};
}

std::filesystem::path SqlitePrefStore::DefaultFile(const std::filesystem::path& dataDir) {
    std::error_code ec;
    // Missing parents are created as well. An existing directory is no error, so only ec is
    // checked and not the return value.
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        throw std::runtime_error("cannot create data directory " + dataDir.string() + ": " + ec.message());
    return dataDir / "prefs.sqlite3";
}

}  // namespace engine
