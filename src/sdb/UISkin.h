#pragma once
// One UI colour scheme: a colour for every UISkinObjectType (all present once loaded).
#include <map>

#include "engine/Math.h"
#include "sdb/UISkinObjectType.h"

namespace KQ::Sdb {

struct UISkin {
    std::map<UISkinObjectType, engine::Color> skinDic;

    bool operator==(const UISkin&) const = default;
};

}  // namespace KQ::Sdb
