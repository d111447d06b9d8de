#pragma once
// The one process-wide copy of a read-only table, reached by SdbInstance<T>::Get().
// The first Get() loads "Sdb/<TypeName>" from the resources (start-up loads them all through
// SdbLoader::LoadAll first); Set() puts another copy in place (tests that need other numbers).
#include <memory>
#include <stdexcept>
#include <string>

#include "sdb/SdbLoader.h"

namespace KQ::Sdb {

template <class T>
class SdbInstance {
  public:
    /// The table; loaded on first access. A table that is missing or broken is a programming
    /// error here (start-up checks them all): throws std::runtime_error with the problem's line.
    static T* Get() {
        auto& p = Slot();
        if (!p) {
            std::string error;
            p = SdbLoader::Load<T>(error);
            if (!p) throw std::runtime_error(error);
        }
        return p.get();
    }
    static bool IsLoaded() { return Slot() != nullptr; }
    static void Set(T table) { Slot() = std::make_unique<T>(std::move(table)); }
    /// Drops the table; the next Get() loads it again.
    static void Reset() { Slot().reset(); }

  private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> table;
        return table;
    }
};

}  // namespace KQ::Sdb
