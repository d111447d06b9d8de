#pragma once
// A memory store that keeps every text stored for the user record, in order: a test reads how
// many stores a change made and what each held.
#include <string>
#include <vector>

#include "engine/PrefStore.h"

namespace KQ::Test {

class UserRecordStore : public engine::MemoryPrefStore {
  public:
    void SetString(const std::string& key, const std::string& value) override {
        if (key == "UserInfo") userStores.push_back(value);
        MemoryPrefStore::SetString(key, value);
    }
    std::vector<std::string> userStores;
};

}  // namespace KQ::Test
