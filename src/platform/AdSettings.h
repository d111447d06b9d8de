#pragma once
// The ad settings file (resources/Ads/AdSettings.json): the network's app key, its ad units,
// and what the local network does (loading delays, how long its cards run, per-placement caps).
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KQ::Platform {

struct AdPlacementCap {
    /// Shows allowed per local calendar day (0: no cap).
    int perDay = 0;
    /// Seconds that must pass between two shows of the placement (0: none).
    float minSpacingSeconds = 0;
};

struct AdSettings {
    /// The network's app key: 8 hexadecimal characters.
    std::string appKey;
    /// "rewardedvideo", "interstitial", "banner".
    std::vector<std::string> adUnits;
    float interstitialLoadSeconds = 2;
    float rewardedVideoLoadSeconds = 3;
    float bannerLoadSeconds = 1;
    /// An interstitial card can be closed after this many seconds.
    float interstitialCountdownSeconds = 5;
    /// A rewarded card pays when it has run this long.
    float rewardedVideoSeconds = 15;
    /// By placement name ("DefaultInter", "CoinReward", "ContinueReward", "CoinRewardx2").
    std::map<std::string, AdPlacementCap> caps;

    /// Reads and checks the file; on a missing file, bad JSON or a bad value: none, with one
    /// line naming the file and the field in `error`.
    static std::optional<AdSettings> Load(const std::filesystem::path& file, std::string& error);
    /// resources/Ads/AdSettings.json under the resource root.
    static std::filesystem::path DefaultFile();
};

}  // namespace KQ::Platform
