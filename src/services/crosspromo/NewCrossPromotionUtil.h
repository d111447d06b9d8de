#pragma once
// Where the promotions come from: the storage region and bucket chosen by the system language,
// the URLs of the list and of each app's files, the time stamp that every request carries, and
// two small view helpers (the close picture, a picture put into an image at its own size).
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"
#include "services/crosspromo/CrossPromoSettings.h"
#include "services/crosspromo/CrossPromoType.h"

namespace engine {
class Image;
}

namespace NewCrossPromotion {

/// The system language as far as the promotions care.
enum class SystemLanguage { Other, Chinese, ChineseSimplified, ChineseTraditional, Japanese, Korean };

enum class RegionEndPoint { Default, SoutheastAsia, Japan, Korea };

class NewCrossPromotionUtil {
  public:
    /// The settings every operation reads (start-up sets them from the settings file).
    static void SetSettings(CrossPromoSettings settings);
    static const CrossPromoSettings& Settings();
    /// The system's preferred locales, most wanted first ("zh_CN", "zh-Hant", "ko", ...).
    static void SetSystemLocales(std::vector<std::string> locales);
    /// The language of the first locale: "zh" alone is the generic Chinese, "zh" with Hans, CN
    /// or SG Simplified, with Hant, TW, HK or MO Traditional.
    static SystemLanguage LanguageOf(const std::vector<std::string>& locales);
    static SystemLanguage GetSystemLanguage();

    /// The two separate tests of the language: the region, then the bucket.
    static RegionEndPoint RegionOf(SystemLanguage language);
    static std::string BucketOf(SystemLanguage language, const CrossPromoSettings& settings);
    static RegionEndPoint GetRegionEndPoint();
    static std::string GetS3BucketName();
    /// The region's endpoint root from the settings; empty when none is set.
    static std::string GetRegionRootURL();
    /// Root + bucket; empty when the region has no root.
    static std::string GetCurRegionBaseURL();
    /// Base + "res/" + kind + "/" + the app name as one path segment + "/"; empty for an empty
    /// name or without a root.
    static std::string GetResourceBaseAppURL(CrossPromoType crossPromoType, const std::string& appName);
    /// Base + "app_list/" + the game's name as one path segment + "/promote_list.txt".
    static std::string GetPromoteListURL(const std::string& gameName);
    /// `name` percent-encoded so that it stays one folder: every byte but letters, digits, "-",
    /// "_", "." and "~" is encoded, and so are the dots of a name made of dots only.
    static std::string EncodePathSegment(std::string_view name);

    /// "?t=" + whole seconds since 1970 of the local clock, in 64 bits.
    static std::string GetTimeStamp();
    static std::string TimeStampOf(std::chrono::system_clock::time_point t);

    /// The colour of a code as read from the bucket (without "#"), or none when it is no
    /// RRGGBB or RRGGBBAA code; never throws.
    static std::optional<engine::Color> TryParseColor(std::string_view code);

    /// The close button's picture, drawn once.
    static engine::SpritePtr GetBtnCloseSprite();
    /// Puts `spr` into `img` and sizes `img` to the picture's own pixel size.
    static void AttachAndSetNative(engine::Image* img, engine::SpritePtr spr);
};

}  // namespace NewCrossPromotion
