#pragma once
// The key/value preference store the saved records live in.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

class PrefStore {
  public:
    virtual ~PrefStore() = default;
    virtual bool HasKey(const std::string& key) = 0;
    /// The stored text, or `def` ("NULL" unless given) when the key is absent.
    virtual std::string GetString(const std::string& key, const std::string& def = "NULL") = 0;
    /// Stores the text durably: when this returns, a kill of the process keeps it.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    /// Stores several texts durably and together: a kill leaves all of them or none.
    virtual void SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
        for (const auto& [key, value] : entries) SetString(key, value);
    }
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() = 0;  // flush; stores are already durable

    /// The store the game uses (a MemoryPrefStore until one is installed).
    static PrefStore& Current();
    static void Install(std::unique_ptr<PrefStore> store);

    /// Where the game keeps its data: `given` (from --data-dir) when not empty, else
    /// $XDG_DATA_HOME/blockyard, else ~/.local/share/blockyard. Does not create it.
    static std::filesystem::path DataDir(const std::string& given = {});
    /// DataDir() without a --data-dir.
    static std::filesystem::path DefaultDataDir() { return DataDir(); }
};

/// In memory, for tests, and for a store that is read but cannot be written.
class MemoryPrefStore : public PrefStore {
  public:
    MemoryPrefStore() = default;
    explicit MemoryPrefStore(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    bool HasKey(const std::string& key) override;
    std::string GetString(const std::string& key, const std::string& def = "NULL") override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override {}
    const std::map<std::string, std::string>& Values() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

/// One SQLite table kv(key TEXT PRIMARY KEY, value TEXT) in WAL mode with synchronous=FULL;
/// every SetString is one transaction, so a kill at any moment leaves the last completed store.
/// A store of the texts the file holds already writes nothing.
/// Opening a damaged, unreadable, read-only or locked file throws std::runtime_error with the
/// path; a store that fails later throws as well, so nothing is lost silently.
class SqlitePrefStore : public PrefStore {
  public:
    /// What opening or storing failed with; `code` is SQLite's primary result code (0 when the
    /// failure was not SQLite's).
    struct Error : std::runtime_error {
        Error(const std::string& what, int code) : std::runtime_error(what), code(code) {}
        int code;
    };

    /// The store the game runs on, and the one line to tell the player when it is not simply
    /// the file as it was.
    struct Opened {
        std::unique_ptr<PrefStore> store;
        std::string notice;
        /// The store is kept in memory only: what the run stores is gone when it ends.
        bool readOnly = false;
    };
    /// Opens `file` for the game. A file that holds no readable store (zero bytes, not a
    /// database, damaged, or one this user cannot read) is first kept aside under the first
    /// free name of `<file>.corrupt`, `<file>.corrupt.2`, ... and a new store is made; a file or
    /// folder that cannot be written is read as it stands into a store kept in memory only
    /// (nothing of the run will be stored). Anything else throws Error with the path: another
    /// writer holds the file, the disk fails.
    static Opened OpenForGame(const std::filesystem::path& file);
    /// Every key and text of `file`, opened read-only (a folder that cannot be written too).
    static std::map<std::string, std::string> ReadAll(const std::filesystem::path& file);

    /// Waits up to busyTimeoutMs for another writer to let go of the file before failing.
    explicit SqlitePrefStore(const std::filesystem::path& file, int busyTimeoutMs = 2000);
    ~SqlitePrefStore() override;
    bool HasKey(const std::string& key) override;
    std::string GetString(const std::string& key, const std::string& def = "NULL") override;
    void SetString(const std::string& key, const std::string& value) override;
    /// One transaction for all of them.
    void SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;
    const std::filesystem::path& File() const { return file_; }

    /// <data dir>/prefs.sqlite3; creates the data dir when missing.
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataDir);

  private:
    void Exec(const char* sql);
    /// True when the file holds exactly this text under the key.
    bool Holds(const std::string& key, const std::string& value);
    [[noreturn]] void Fail(const std::string& what, int rc) const;
    std::map<std::string, std::string> cache_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    struct Statements;
    std::unique_ptr<Statements> st_;
};

}  // namespace engine
