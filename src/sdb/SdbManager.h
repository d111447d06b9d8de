#pragma once
// The shared library's registry of static tables: on first use it loads every table under "Sdb/"
// into a map from type to table. The game itself reads its tables through SdbInstance<T>.
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace ZDLib::Sdb {

class SdbManager {
  public:
    static SdbManager& Instance();

    /// Loads every known table once; tables that are missing or broken are left out (their lines
    /// are kept in LoadErrors()). Later calls do nothing.
    void InitSdbManager();
    bool IsInitialized() const { return initialized; }

    /// The table of type T, or nullptr when it is not present. Initialises on first use.
    template <class T>
    const T* GetSdbOrNull() {
        if (!initialized) InitSdbManager();
        auto it = tables.find(std::type_index(typeid(T)));
        return it == tables.end() ? nullptr : static_cast<const T*>(it->second.get());
    }

    const std::map<std::string, std::string>& LoadErrors() const { return loadErrors; }
    /// Forgets every table (tests).
    void ResetForTests();

  private:
    bool initialized = false;
    std::map<std::type_index, std::shared_ptr<const void>> tables;
    std::map<std::string, std::string> loadErrors;
};

}  // namespace ZDLib::Sdb
