#pragma once
// The key/value preference store the saved records live in.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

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
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    virtual void Save() = 0;  // flush; stores are already durable

    /// The store the game uses (a MemoryPrefStore until one is installed).
    static PrefStore& Current();
    static void Install(std::unique_ptr<PrefStore> store);
};

/// In memory, for tests.
class MemoryPrefStore : public PrefStore {
public:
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
/// Opening a damaged or unreadable file throws std::runtime_error with the path.
class SqlitePrefStore : public PrefStore {
public:
    explicit SqlitePrefStore(const std::filesystem::path& file);
    ~SqlitePrefStore() override;
    bool HasKey(const std::string& key) override;
    std::string GetString(const std::string& key, const std::string& def = "NULL") override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;
    const std::filesystem::path& File() const { return file_; }

    /// <data dir>/prefs.sqlite3
    static std::filesystem::path DefaultFile(const std::filesystem::path& dataDir);

private:
    void Exec(const char* sql);
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    struct Statements;
    std::unique_ptr<Statements> st_;
};

}  // namespace engine
