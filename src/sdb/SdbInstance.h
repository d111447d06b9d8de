#pragma once
// The one process-wide copy of a read-only table, reached by SdbInstance<T>::Get().
// A table starts with the values its record type gives it; Set() puts another copy in place
// (the table loader, and tests that need other numbers).
#include <memory>

namespace KQ::Sdb {

template <class T>
class SdbInstance {
public:
    /// The table; made on first access.
    static T* Get() {
        auto& p = Slot();
        if (!p) p = std::make_unique<T>();
        return p.get();
    }
    static void Set(T table) { Slot() = std::make_unique<T>(std::move(table)); }
    /// Drops the table; the next Get() starts from the record's own values (tests).
    static void Reset() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> table;
        return table;
    }
};

}  // namespace KQ::Sdb
