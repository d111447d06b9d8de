/*
 * Creates the ad pacing record and converts it to and from JSON. Its fields are shared pointers in
 * which null means missing: FromJson leaves null what it cannot read, and DefaultCheck then fills
 * the gaps from a default record.
 */
#include "save/AdInfo.h"

#include "save/SaveHelper.h"
#include "save/SaveJson.h"

namespace KQ {

using json = nlohmann::json;

AdInfo AdInfo::MakeDefault() {
    // Read once, so both times of a new record are equal.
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

AdInfo AdInfo::FromJson(const json& j, const AdInfo&, SaveReader& r) {
    AdInfo a;
    if (!r.Object(j, "")) return a;
    // A new field must be listed here as well as written in ToJson, or its own stored member would
    // count as unknown.
    r.OnlyMembers(j, "", {"outDateTime", "isFocusOuted", "gameEndCount", "coinAdPopupTime"});
    a.outDateTime = r.WrappedDateTime(j, "outDateTime");
    a.isFocusOuted = r.WrappedBool(j, "isFocusOuted");
    a.gameEndCount = r.WrappedInt(j, "gameEndCount", IntDomain::Count());
    a.coinAdPopupTime = r.WrappedDateTime(j, "coinAdPopupTime");
    return a;
}

}  // namespace KQ
