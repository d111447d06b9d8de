#pragma once
// The ad pacing record (key "AdInfo"): when the app last went away, whether that is still to be
// handled, and how many games have ended. Kept by the data manager as adInfo_Cache.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Clock.h"
#include "save/ISaveData.h"
#include "save/SaveReader.h"
#include "save/SaveType.h"

namespace KQ {

class AdInfo : public ISaveData<AdInfo> {
  public:
    using DateTime = engine::Clock::TimePoint;

    /// Every field missing.
    AdInfo() = default;
    /// The default record: both times are the local clock's now (whole seconds).
    static AdInfo MakeDefault();

    void DefaultCheck(const AdInfo& me) override;

    nlohmann::json ToJson() const;
    /// Reads a stored text's JSON field by field (see SaveReader); a field that is absent or
    /// unreadable stays null.
    static AdInfo FromJson(const nlohmann::json& j, const AdInfo& me, SaveReader& reader);

    std::shared_ptr<SaveType<DateTime>> outDateTime;
    std::shared_ptr<SaveType<bool>> isFocusOuted;
    std::shared_ptr<SaveType<int32_t>> gameEndCount;
    std::shared_ptr<SaveType<DateTime>> coinAdPopupTime;
};

}  // namespace KQ
