#pragma once
// The counters and flags of the game in progress, saved inside the game record.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "save/SaveReader.h"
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
    /// The game's end made a new best score (stored with the end, so that a game resumed at its
    /// end still celebrates it).
    bool isBestScore = false;
    /// The celebration of that new best has been shown to its end: a game resumed after it goes
    /// straight to the result (still in its best-score mode).
    bool isBestScoreCelebrated = false;

    /// What each stored counter may hold: never negative, and no more change items than a game
    /// starts with (from the game table when it is in place).
    struct Domains {
        IntDomain currScore = IntDomain::Count();
        IntDomain breakLineCount = IntDomain::Count();
        IntDomain specialGaugeCount = IntDomain::Count();
        IntDomain leftChangeItemCount = IntDomain::Count();

        /// From the tables in place now.
        static Domains Current();
    };

    /// The counters of a fresh game that allows `changeItemMax` uses of the change item.
    void ResetData(int32_t changeItemMax);

    nlohmann::json ToJson() const;
    /// Reads the object `j` member by member; a member that is absent, unreadable or outside its
    /// domain (noted by `reader`) takes its value from `def`.
    static SaveInGameData Read(const nlohmann::json& j, const std::string& path, const SaveInGameData& def,
                               SaveReader& reader, const Domains& domains = Domains::Current());

    bool operator==(const SaveInGameData&) const = default;
};

}  // namespace KQ
