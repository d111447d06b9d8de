#pragma once
// The promotion settings file (resources/CrossPromo/Settings.json): this game's name in the
// bucket, which kinds to fetch, the storage endpoint root of each region and the bucket of each
// language, and the download limits.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace NewCrossPromotion {

struct CrossPromoSettings {
    /// This game's name in the bucket; empty: the product name.
    std::string appName;
    bool downInter = true, downVideo = true, downBanner = true, downBannerIcon = true, downBannerVideo = true;
    /// Endpoint roots ("http(s)://host/...", ending in "/"); empty: no requests to that region.
    std::string endpointDefault, endpointSoutheastAsia, endpointJapan, endpointKorea;
    /// Bucket names, each ending in "/": the default, Simplified Chinese, Japanese, Korean.
    std::string bucketDefault, bucketSimplifiedChinese, bucketJapanese, bucketKorean;
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 20;
    /// Largest file taken, by kind of file.
    uint64_t maxTextBytes = 64 * 1024;
    uint64_t maxPictureBytes = 4 * 1024 * 1024;
    uint64_t maxVideoBytes = 8 * 1024 * 1024;

    /// Reads and checks the file; on a missing file, bad JSON or a bad value: none, with one
    /// line naming the file and the field in `error`.
    static std::optional<CrossPromoSettings> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<CrossPromoSettings> Parse(const std::string& text, const std::string& file,
                                                   std::string& error);
    /// resources/CrossPromo/Settings.json under the resource root.
    static std::filesystem::path DefaultFile();
    /// True for an endpoint root a setting may hold: http or https, a host, ending in "/".
    static bool IsEndpointRoot(const std::string& url);
    /// Puts `root` (a "/" added when missing) in place of every region's root; false when it
    /// is no http(s) address.
    bool SetEveryEndpoint(std::string root);
};

}  // namespace NewCrossPromotion
