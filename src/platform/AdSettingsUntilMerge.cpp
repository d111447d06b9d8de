// TEMPORARY: reads only the app key and the ad units of the ad settings file, so that this branch
// links and runs on its own. The full reader (src/platform/AdSettings.cpp) replaces it: delete
// this file when that one arrives (the two define the same functions).
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "platform/AdSettings.h"

namespace KQ::Platform {

std::optional<AdSettings> AdSettings::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot read the file";
        return std::nullopt;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    AdSettings s;
    const auto key = j.find("appKey");
    if (key == j.end() || !key->is_string() || key->get<std::string>().size() != 8 ||
        key->get<std::string>().find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        error = file.string() + ": appKey: 8 hexadecimal characters expected";
        return std::nullopt;
    }
    s.appKey = key->get<std::string>();
    const auto units = j.find("adUnits");
    if (units == j.end() || !units->is_array()) {
        error = file.string() + ": adUnits: an array of names expected";
        return std::nullopt;
    }
    for (const auto& u : *units) {
        if (!u.is_string()) {
            error = file.string() + ": adUnits: an array of names expected";
            return std::nullopt;
        }
        s.adUnits.push_back(u.get<std::string>());
    }
    return s;
}

std::filesystem::path AdSettings::DefaultFile() {
    return engine::Resources::PathOf("Ads/AdSettings");
}

}  // namespace KQ::Platform
