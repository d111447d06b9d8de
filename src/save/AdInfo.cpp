#include "save/AdInfo.h"

#include "save/SaveHelper.h"
#include "save/SaveJson.h"

namespace KQ {

using json = nlohmann::json;

AdInfo AdInfo::MakeDefault() {
    const DateTime now = SaveJson::WholeSeconds(engine::Clock::Now());
    AdInfo r;
    r.outDateTime = MakeSave(now);
    r.isFocusOuted = MakeSave(false);
    r.gameEndCount = MakeSave<int32_t>(0);
    r.coinAdPopupTime = MakeSave(now);
    return r;
}

void AdInfo::DefaultCheck(const AdInfo& me) {
    SaveHelper::CheckNullData(outDateTime, me.outDateTime);
    SaveHelper::CheckNullData(isFocusOuted, me.isFocusOuted);
    SaveHelper::CheckNullData(gameEndCount, me.gameEndCount);
    SaveHelper::CheckNullData(coinAdPopupTime, me.coinAdPopupTime);
}

json AdInfo::ToJson() const {
    json j = json::object();
    SaveJson::PutWrapped(j, "outDateTime", outDateTime);
    SaveJson::PutWrapped(j, "isFocusOuted", isFocusOuted);
    SaveJson::PutWrapped(j, "gameEndCount", gameEndCount);
    SaveJson::PutWrapped(j, "coinAdPopupTime", coinAdPopupTime);
    return j;
}

std::string AdInfo::FromJson(const json& j, AdInfo& out) {
    AdInfo r;
    const std::string error = SaveJson::Catch([&] {
        SaveJson::RequireObject(j, "");
        const auto readTime = [](const json& v, const std::string& p) { return SaveJson::DateTime(v, p); };
        r.outDateTime = SaveJson::Wrapped<DateTime>(j, "outDateTime", readTime);
        r.isFocusOuted = SaveJson::Wrapped<bool>(
            j, "isFocusOuted", [](const json& v, const std::string& p) { return SaveJson::Bool(v, p); });
        r.gameEndCount = SaveJson::Wrapped<int32_t>(
            j, "gameEndCount", [](const json& v, const std::string& p) { return SaveJson::Int(v, p); });
        r.coinAdPopupTime = SaveJson::Wrapped<DateTime>(j, "coinAdPopupTime", readTime);
    });
    if (error.empty()) out = std::move(r);
    return error;
}

}  // namespace KQ
