#pragma once
// The counters and flags of the game in progress, saved inside the game record.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "types/GameEndState.h"

namespace KQ {

struct SaveInGameData {
    int32_t currScore = 0;
    int32_t breakLineCount = 0;
    int32_t specialGaugeCount = 0;
    int32_t leftChangeItemCount = 0;
    bool isReviveRespone = false;
    bool isCounting = false;
    bool isCounted = false;
    bool isShowBestScore = false;
    GameEndState gameEndState = GameEndState::None;

    /// The counters of a fresh game that allows `changeItemMax` uses of the change item.
    void ResetData(int32_t changeItemMax);

    nlohmann::json ToJson() const;
    /// Every member must be present. Throws SaveJson::Fault naming `path` and the member.
    static SaveInGameData Read(const nlohmann::json& j, const std::string& path);

    bool operator==(const SaveInGameData&) const = default;
};

}  // namespace KQ
