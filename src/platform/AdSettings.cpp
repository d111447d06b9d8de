/*
 * Turns the JSON text of the ad settings into a checked AdSettings, or into one line of error
 * text. Loading reads the file and hands its text to the parser, which walks the fields in a fixed
 * order and stops at the first bad one. The small field readers report a problem by throwing
 * BadField, and Parse is the one place that catches it, so callers get either complete settings or
 * none. Each known field is required and unknown ones are refused, so the defaults in the struct
 * never stand in for a field left out of the file.
 */
#include "platform/AdSettings.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/Resources.h"

namespace KQ::Platform {

namespace {

using nlohmann::json;

/// A field that is not as it must be; the message names the field.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// `path` is the prefix for messages and ends in a dot, or is empty at the top level:
// "caps.CoinReward." with key "perDay" gives "caps.CoinReward.perDay is missing". The returned
// reference points into `obj` and lives only as long as it does.
const json& Field(const json& obj, const std::string& path, const std::string& key) {
    const auto it = obj.find(key);
    if (it == obj.end()) throw BadField(path + key + " is missing");
    return *it;
}

// A misspelt key is reported by its own name here, before the missing field it was meant to be is
// looked up.
void NoUnknownKeys(const json& obj, const std::string& path, const std::set<std::string>& known) {
    for (const auto& [key, value] : obj.items())
        if (!known.contains(key)) throw BadField(path + key + " is not a known field");
}

// The domain of every time in the file, in seconds. A card or a load longer than these is no
// ad a player would wait for (and a countdown of 1e10 s would never let the card close).
constexpr double kMostLoadSeconds =
    60;  // interstitialLoadSeconds, rewardedVideoLoadSeconds, bannerLoadSeconds
constexpr double kMostCountdownSeconds = 60;   // interstitialCountdownSeconds
constexpr double kMostVideoSeconds = 300;      // rewardedVideoSeconds
constexpr double kMostSpacingSeconds = 86400;  // caps.*.minSpacingSeconds: a day
// caps.*.perDay: shows a day.
constexpr long long kMostPerDay = 1000000;

// std::to_string writes six decimals, so 300 arrives as "300.000000". Trimming zeros stops at the
// point, which keeps the zeros of the whole part, and then the point goes too, leaving "300".
std::string Show(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// The type is tested before get<double>(), because the library's own type error is not a BadField
// and would escape Parse. Both limits are inclusive: with a `most` of 60, 60 passes and 60.5 is
// refused.
float Seconds(const json& obj, const std::string& path, const std::string& key, double most) {
    const json& v = Field(obj, path, key);
    if (!v.is_number()) throw BadField(path + key + " must be a number of seconds");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0) throw BadField(path + key + " must be 0 or more");
    if (d > most) throw BadField(path + key + " must be at most " + Show(most) + " seconds");
    return static_cast<float>(d);
}

int Count(const json& obj, const std::string& path, const std::string& key) {
    constexpr long long kMost = kMostPerDay;
    const json& v = Field(obj, path, key);
    // A number written with a fraction or exponent, such as 3.0, is stored as floating point and
    // refused here.
    if (!v.is_number_integer()) throw BadField(path + key + " must be a whole number");
    // The library keeps signed and unsigned integers apart, so each is compared in its own type
    // and a huge unsigned value is refused without being converted to signed first.
    const bool inRange = v.is_number_unsigned() ? v.get<unsigned long long>() <= kMost
                                                : v.get<long long>() >= 0 && v.get<long long>() <= kMost;
    if (!inRange) throw BadField(path + key + " must be from 0 to " + std::to_string(kMost));
    // The range check above keeps the value at 1000000 or less, so narrowing to int loses nothing.
    return static_cast<int>(v.get<long long>());
}

bool IsHexKey(const std::string& s) {
    if (s.size() != 8) return false;
    // The cast matters because std::isxdigit is undefined for negative values, which bytes outside
    // ASCII can be where char is signed.
    for (const char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

AdSettings Read(const json& j) {
    if (!j.is_object()) throw BadField("the file must hold one JSON object");
    // A new setting has to be added to this list as well as read below, or files that contain it
    // are refused.
    NoUnknownKeys(j, "",
                  {"appKey", "adUnits", "interstitialLoadSeconds", "rewardedVideoLoadSeconds",
                   "bannerLoadSeconds", "interstitialCountdownSeconds", "rewardedVideoSeconds", "caps"});
    AdSettings s;

    const json& key = Field(j, "", "appKey");
    // is_string() must come first: the short circuit keeps get<std::string>() from throwing on
    // another type.
    if (!key.is_string() || !IsHexKey(key.get<std::string>()))
        throw BadField("appKey must be 8 hexadecimal characters");
    s.appKey = key.get<std::string>();

    const json& units = Field(j, "", "adUnits");
    if (!units.is_array() || units.empty()) throw BadField("adUnits must be a list of ad unit names");
    static const std::set<std::string> kUnits = {"rewardedvideo", "interstitial", "banner"};
    for (size_t i = 0; i < units.size(); ++i) {
        const std::string at = "adUnits[" + std::to_string(i) + "]";
        if (!units[i].is_string() || !kUnits.contains(units[i].get<std::string>()))
            throw BadField(at + " must be \"rewardedvideo\", \"interstitial\" or \"banner\"");
        const std::string unit = units[i].get<std::string>();
        // Refusing repeats limits the list to the three known units, kept in file order. For
        // "banner" given twice the message is: adUnits[1] repeats "banner".
        for (const auto& earlier : s.adUnits)
            if (earlier == unit) throw BadField(at + " repeats \"" + unit + "\"");
        s.adUnits.push_back(unit);
    }

    s.interstitialLoadSeconds = Seconds(j, "", "interstitialLoadSeconds", kMostLoadSeconds);
    s.rewardedVideoLoadSeconds = Seconds(j, "", "rewardedVideoLoadSeconds", kMostLoadSeconds);
    s.bannerLoadSeconds = Seconds(j, "", "bannerLoadSeconds", kMostLoadSeconds);
    s.interstitialCountdownSeconds = Seconds(j, "", "interstitialCountdownSeconds", kMostCountdownSeconds);
    s.rewardedVideoSeconds = Seconds(j, "", "rewardedVideoSeconds", kMostVideoSeconds);

    // The object itself is required but may be empty, which leaves the placements without caps.
    // Placement names are not compared with a known list, so a misspelt one is accepted as a
    // separate entry.
    const json& caps = Field(j, "", "caps");
    if (!caps.is_object()) throw BadField("caps must be an object of placements");
    for (const auto& [name, cap] : caps.items()) {
        const std::string path = "caps." + name + ".";
        if (name.empty()) throw BadField("caps has a placement without a name");
        if (!cap.is_object()) throw BadField("caps." + name + " must be an object");
        NoUnknownKeys(cap, path, {"perDay", "minSpacingSeconds"});
        AdPlacementCap c;
        c.perDay = Count(cap, path, "perDay");
        c.minSpacingSeconds = Seconds(cap, path, "minSpacingSeconds", kMostSpacingSeconds);
        s.caps[name] = c;
    }
    return s;
}

}  // namespace

std::optional<AdSettings> AdSettings::Parse(const std::string& text, const std::string& file,
                                            std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which is tested
    // next.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = file + ": is not valid JSON";
        return std::nullopt;
    }
    try {
        return Read(j);
    } catch (const BadField& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
}

// `error` is written only on failure, so callers should judge success by the returned optional and
// not by the text.
std::optional<AdSettings> AdSettings::Load(const std::filesystem::path& file, std::string& error) {
    const auto text = engine::Resources::ReadFile(file);
    if (!text) {
        error = file.string() + ": ad settings file not found";
        return std::nullopt;
    }
    return Parse(*text, file.string(), error);
}

std::filesystem::path AdSettings::DefaultFile() {
    return engine::Resources::PathOf("Ads/AdSettings");
}

}  // namespace KQ::Platform
