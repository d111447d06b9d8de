#pragma once
// The UI colour schemes by type; the loaded table always has the Default scheme.
#include <map>

#include "sdb/UISkin.h"
#include "sdb/UISkinType.h"

namespace KQ::Sdb {

struct UISkinData {
    std::map<UISkinType, UISkin> uiSkins;

    bool operator==(const UISkinData&) const = default;
};

}  // namespace KQ::Sdb
