#pragma once
// The saved records; each is stored under the name of its member.
#include <cstdint>
#include <string>

namespace KQ {

enum class DataType : int32_t {
    UserInfo = 0,
    GameSituation = 1,
    AdInfo = 2,
};

/// The store key of a record: "UserInfo", "GameSituation" or "AdInfo".
inline std::string DataTypeName(DataType t) {
    switch (t) {
        case DataType::UserInfo:
            return "UserInfo";
        case DataType::GameSituation:
            return "GameSituation";
        case DataType::AdInfo:
            return "AdInfo";
    }
    return "Unknown";
}

}  // namespace KQ
