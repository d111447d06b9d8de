#include "save/SaveInGameData.h"

#include "save/SaveJson.h"

namespace KQ {

using json = nlohmann::json;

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
            {"gameEndState", static_cast<int32_t>(gameEndState)}};
}

SaveInGameData SaveInGameData::Read(const json& j, const std::string& path) {
    SaveJson::RequireObject(j, path);
    const auto num = [&](const char* name) {
        return SaveJson::Int(SaveJson::Required(j, name, path), path + "." + name);
    };
    const auto flag = [&](const char* name) {
        return SaveJson::Bool(SaveJson::Required(j, name, path), path + "." + name);
    };
    SaveInGameData d;
    d.currScore = num("currScore");
    d.breakLineCount = num("breakLineCount");
    d.specialGaugeCount = num("specialGaugeCount");
    d.leftChangeItemCount = num("leftChangeItemCount");
    d.isReviveRespone = flag("isReviveRespone");
    d.isCounting = flag("isCounting");
    d.isCounted = flag("isCounted");
    d.isShowBestScore = flag("isShowBestScore");
    d.gameEndState =
        SaveJson::Enum<GameEndState>(SaveJson::Required(j, "gameEndState", path), path + ".gameEndState",
                                     [](int32_t raw) { return GameEndStateFromInt(raw); });
    return d;
}

}  // namespace KQ
