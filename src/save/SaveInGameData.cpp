/*
 * Resets, writes and reads the counters and flags of a running game. Read takes each member on its
 * own and falls back to the given defaults, so a single bad counter leaves the others as stored.
 * The allowed ranges come from Domains, which by default is built anew from the game table for
 * each call to Read.
 */
#include "save/SaveInGameData.h"

#include <algorithm>

#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"

namespace KQ {

using json = nlohmann::json;

SaveInGameData::Domains SaveInGameData::Domains::Current() {
    Domains d;
    if (KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::IsLoaded()) {
        const int32_t changeCount = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get()->changeCount;
        // The lower bound of 0 for the maximum keeps the range valid when the table holds a
        // negative count. With a changeCount of 3, a stored 3 is kept and a stored 4 is replaced
        // by the default. While the table is not loaded, only the plain count limits apply.
        d.leftChangeItemCount = {0, std::max(changeCount, 0), std::nullopt};
    }
    return d;
}

// Sets every member, so nothing of the previous game survives. isShowBestScore becomes true here
// although a newly constructed struct has false, so the two are not interchangeable.
void SaveInGameData::ResetData(int32_t changeItemMax) {
    currScore = 0;
    breakLineCount = 0;
    specialGaugeCount = 0;
    leftChangeItemCount = changeItemMax;
    isReviveRespone = false;
    isCounting = false;
    isCounted = false;
    isShowBestScore = true;
    gameEndState = GameEndState::None;
    isBestScore = false;
    isBestScoreCelebrated = false;
}

json SaveInGameData::ToJson() const {
    return {{"currScore", currScore},
            {"breakLineCount", breakLineCount},
            {"specialGaugeCount", specialGaugeCount},
            {"leftChangeItemCount", leftChangeItemCount},
            {"isReviveRespone", isReviveRespone},
            {"isCounting", isCounting},
            {"isCounted", isCounted},
            {"isShowBestScore", isShowBestScore},
            {"gameEndState", static_cast<int32_t>(gameEndState)},
            {"isBestScore", isBestScore},
            {"isBestScoreCelebrated", isBestScoreCelebrated}};
}

// Expects `j` to be an object already; GameSituation::FromJson tests that first. A new member has
// to be added to the list below, to the reads and to ToJson, or a saved game would be reported as
// having an unknown member or lose the value.
SaveInGameData SaveInGameData::Read(const json& j, const std::string& path, const SaveInGameData& def,
                                    SaveReader& r, const Domains& dom) {
    r.OnlyMembers(j, path,
                  {"currScore", "breakLineCount", "specialGaugeCount", "leftChangeItemCount",
                   "isReviveRespone", "isCounting", "isCounted", "isShowBestScore", "gameEndState",
                   "isBestScore", "isBestScoreCelebrated"});
    SaveInGameData d;
    d.currScore = r.IntMember(j, "currScore", path, dom.currScore).value_or(def.currScore);
    d.breakLineCount =
        r.IntMember(j, "breakLineCount", path, dom.breakLineCount).value_or(def.breakLineCount);
    d.specialGaugeCount =
        r.IntMember(j, "specialGaugeCount", path, dom.specialGaugeCount).value_or(def.specialGaugeCount);
    d.leftChangeItemCount = r.IntMember(j, "leftChangeItemCount", path, dom.leftChangeItemCount)
                                .value_or(def.leftChangeItemCount);
    d.isReviveRespone = r.BoolMember(j, "isReviveRespone", path).value_or(def.isReviveRespone);
    d.isCounting = r.BoolMember(j, "isCounting", path).value_or(def.isCounting);
    d.isCounted = r.BoolMember(j, "isCounted", path).value_or(def.isCounted);
    d.isShowBestScore = r.BoolMember(j, "isShowBestScore", path).value_or(def.isShowBestScore);
    d.gameEndState = r.EnumMember<GameEndState>(j, "gameEndState", path, [](int32_t raw) {
                          return GameEndStateFromInt(raw);
                      }).value_or(def.gameEndState);
    d.isBestScore = r.BoolMember(j, "isBestScore", path).value_or(def.isBestScore);
    d.isBestScoreCelebrated =
        r.BoolMember(j, "isBestScoreCelebrated", path).value_or(def.isBestScoreCelebrated);
    return d;
}

}  // namespace KQ
