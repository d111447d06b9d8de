/*
 * Turns the settings JSON into a checked CrossPromoSettings, or into one error line. Load reads
 * the file and hands its text to Parse, which parses the JSON and calls Read; Read takes each
 * field through a small typed helper. A helper that meets a bad value throws BadField, and Parse
 * turns that into an empty result, so no half-filled settings get out. IsEndpointRoot serves both
 * the file's endpoints and SetEveryEndpoint, which keeps one rule for both.
 */
#include "services/crosspromo/CrossPromoSettings.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/Resources.h"

namespace NewCrossPromotion {

namespace {

using nlohmann::json;

// A type of its own lets Parse catch a bad setting apart from the JSON library's exceptions; it
// stays inside this file.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into `obj`, valid only while the parsed document lives. `path` is just the
// prefix for the message, such as "buckets.".
const json& Field(const json& obj, const std::string& path, const std::string& key) {
    const auto it = obj.find(key);
    if (it == obj.end()) throw BadField(path + key + " is missing");
    return *it;
}

// Catches misspelled keys. It runs before the fields are read, so "downIntre" is reported by that
// name and not as a missing "downInter".
void NoUnknownKeys(const json& obj, const std::string& path, const std::set<std::string>& known) {
    for (const auto& [key, value] : obj.items())
        if (!known.contains(key)) throw BadField(path + key + " is not a known field");
}

const json& Object(const json& obj, const std::string& key) {
    const json& v = Field(obj, "", key);
    if (!v.is_object()) throw BadField(key + " must be an object");
    return v;
}

std::string Text(const json& obj, const std::string& path, const std::string& key) {
    const json& v = Field(obj, path, key);
    if (!v.is_string()) throw BadField(path + key + " must be a text");
    return v.get<std::string>();
}

bool Switch(const json& obj, const std::string& key) {
    const json& v = Field(obj, "", key);
    if (!v.is_boolean()) throw BadField(key + " must be true or false");
    return v.get<bool>();
}

double Seconds(const json& obj, const std::string& key) {
    const json& v = Field(obj, "", key);
    if (!v.is_number()) throw BadField(key + " must be a number of seconds");
    const double d = v.get<double>();
    // 300 passes and 0 does not; whole numbers and fractions are both taken.
    if (!std::isfinite(d) || d <= 0 || d > 300) throw BadField(key + " must be more than 0 and at most 300");
    return d;
}

uint64_t Bytes(const json& obj, const std::string& key) {
    constexpr uint64_t kMost = 256ull * 1024 * 1024;
    const json& v = Field(obj, "", key);
    // The type test comes first, so the value is read only when it is an unsigned whole number:
    // -1, 1024.0 and "1024" are all refused. The ceiling is 268435456 bytes.
    if (!v.is_number_unsigned() || v.get<uint64_t>() == 0 || v.get<uint64_t>() > kMost)
        throw BadField(key + " must be a whole number of bytes from 1 to " + std::to_string(kMost));
    return v.get<uint64_t>();
}

// A bucket name is one folder of the endpoint: lower-case letters, digits, ".", "-", then "/".
bool IsBucketName(const std::string& s) {
    // At least one character must stand before the closing "/", so "/" alone is refused.
    if (s.size() < 2 || s.back() != '/') return false;
    // The loop leaves out the last character, so a "/" anywhere earlier fails the test and the
    // name stays one folder deep.
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const char c = s[i];
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              c == '-' || c == '.'))
            return false;
    }
    // Dots are allowed in names, but these two would mean the current or the parent folder.
    return s != "./" && s != "../";
}

// Every known field is required, so the defaults in the struct never fill a gap in a file. The
// first bad field ends the reading. A new setting needs its key in the known list as well as a
// line that reads it.
CrossPromoSettings Read(const json& j) {
    if (!j.is_object()) throw BadField("the file must hold one JSON object");
    NoUnknownKeys(j, "",
                  {"appName", "downInter", "downVideo", "downBanner", "downBannerIcon", "downBannerVideo",
                   "endpoints", "buckets", "connectTimeoutSeconds", "totalTimeoutSeconds", "maxTextBytes",
                   "maxPictureBytes", "maxVideoBytes"});
    CrossPromoSettings s;
    s.appName = Text(j, "", "appName");
    s.downInter = Switch(j, "downInter");
    s.downVideo = Switch(j, "downVideo");
    s.downBanner = Switch(j, "downBanner");
    s.downBannerIcon = Switch(j, "downBannerIcon");
    s.downBannerVideo = Switch(j, "downBannerVideo");
    const json& ends = Object(j, "endpoints");
    NoUnknownKeys(ends, "endpoints.", {"default", "southeastAsia", "japan", "korea"});
    auto endpoint = [&](const std::string& key) {
        std::string v = Text(ends, "endpoints.", key);
        // An empty root is a valid choice that switches the region off, so only filled ones are
        // checked. Buckets below have no such exception.
        if (!v.empty() && !CrossPromoSettings::IsEndpointRoot(v))
            throw BadField("endpoints." + key + " must be empty or an http(s) address ending in \"/\"");
        return v;
    };
    s.endpointDefault = endpoint("default");
    s.endpointSoutheastAsia = endpoint("southeastAsia");
    s.endpointJapan = endpoint("japan");
    s.endpointKorea = endpoint("korea");
    const json& buckets = Object(j, "buckets");
    NoUnknownKeys(buckets, "buckets.", {"default", "simplifiedChinese", "japanese", "korean"});
    auto bucket = [&](const std::string& key) {
        std::string v = Text(buckets, "buckets.", key);
        if (!IsBucketName(v))
            throw BadField("buckets." + key +
                           " must be a folder name (a-z, 0-9, \".\", \"-\") ending in \"/\"");
        return v;
    };
    s.bucketDefault = bucket("default");
    s.bucketSimplifiedChinese = bucket("simplifiedChinese");
    s.bucketJapanese = bucket("japanese");
    s.bucketKorean = bucket("korean");
    s.connectTimeoutSeconds = Seconds(j, "connectTimeoutSeconds");
    s.totalTimeoutSeconds = Seconds(j, "totalTimeoutSeconds");
    s.maxTextBytes = Bytes(j, "maxTextBytes");
    s.maxPictureBytes = Bytes(j, "maxPictureBytes");
    s.maxVideoBytes = Bytes(j, "maxVideoBytes");
    return s;
}

}  // namespace

bool CrossPromoSettings::IsEndpointRoot(const std::string& url) {
    size_t hostAt = 0;
    if (url.rfind("http://", 0) == 0)
        hostAt = 7;
    else if (url.rfind("https://", 0) == 0)
        hostAt = 8;
    else
        return false;
    if (url.size() <= hostAt + 1 || url[hostAt] == '/' || url.back() != '/') return false;
    // Blanks and control characters are refused, and so are "?" and "#", after which added text
    // would no longer belong to the path.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F || c == '?' || c == '#') return false;
    return true;
}

bool CrossPromoSettings::SetEveryEndpoint(std::string root) {
    if (!root.empty() && root.back() != '/') root += '/';
    if (!IsEndpointRoot(root)) return false;
    // Assigned only after the check, so a refused root leaves all four endpoints as they were.
    endpointDefault = endpointSoutheastAsia = endpointJapan = endpointKorea = root;
    return true;
}

// `file` is used only to name the source in messages, so text from anywhere can be parsed. `error`
// is written only on failure; a success leaves its old content.
std::optional<CrossPromoSettings> CrossPromoSettings::Parse(const std::string& text, const std::string& file,
                                                            std::string& error) {
    json j;
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        error = file + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    try {
        return Read(j);
    } catch (const BadField& e) {
        error = file + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<CrossPromoSettings> CrossPromoSettings::Load(const std::filesystem::path& file,
                                                           std::string& error) {
    const auto text = engine::Resources::ReadFile(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return Parse(*text, file.string(), error);
}

std::filesystem::path CrossPromoSettings::DefaultFile() {
    return engine::Resources::PathOf("CrossPromo/Settings");
}

}  // namespace NewCrossPromotion
