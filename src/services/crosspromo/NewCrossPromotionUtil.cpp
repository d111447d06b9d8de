#include "services/crosspromo/NewCrossPromotionUtil.h"

#include <algorithm>
#include <cctype>

#include "engine/Clock.h"
#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "lib/GameUtil.h"
#include "services/crosspromo/CrossPromoText.h"

namespace NewCrossPromotion {

namespace {

CrossPromoSettings& StoredSettings() {
    static CrossPromoSettings s = [] {
        CrossPromoSettings d;
        d.bucketDefault = "new-kqcrosspromotion-us/";
        d.bucketSimplifiedChinese = "new-kqcrosspromotion-cn/";
        d.bucketJapanese = "new-kqcrosspromotion-jp/";
        d.bucketKorean = "new-kqcrosspromotion-kr/";
        return d;
    }();
    return s;
}

std::vector<std::string>& StoredLocales() {
    static std::vector<std::string> l;
    return l;
}

/// "zh-Hans-CN.UTF-8" → {"zh", "hans", "cn"}.
std::vector<std::string> LocaleParts(std::string locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    std::string cur;
    for (const char c : locale) {
        if (c == '-' || c == '_') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    parts.push_back(cur);
    return parts;
}

}  // namespace

void NewCrossPromotionUtil::SetSettings(CrossPromoSettings settings) {
    StoredSettings() = std::move(settings);
}

const CrossPromoSettings& NewCrossPromotionUtil::Settings() {
    return StoredSettings();
}

void NewCrossPromotionUtil::SetSystemLocales(std::vector<std::string> locales) {
    StoredLocales() = std::move(locales);
}

SystemLanguage NewCrossPromotionUtil::LanguageOf(const std::vector<std::string>& locales) {
    if (locales.empty()) return SystemLanguage::Other;
    const auto parts = LocaleParts(locales.front());
    const std::string& lang = parts.front();
    if (lang == "ja") return SystemLanguage::Japanese;
    if (lang == "ko") return SystemLanguage::Korean;
    if (lang != "zh") return SystemLanguage::Other;
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
        if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

SystemLanguage NewCrossPromotionUtil::GetSystemLanguage() {
    return LanguageOf(StoredLocales());
}

RegionEndPoint NewCrossPromotionUtil::RegionOf(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese:
            return RegionEndPoint::SoutheastAsia;
        case SystemLanguage::Japanese:
            return RegionEndPoint::Japan;
        case SystemLanguage::Korean:
            return RegionEndPoint::Korea;
        default:
            return RegionEndPoint::Default;
    }
}

std::string NewCrossPromotionUtil::BucketOf(SystemLanguage language, const CrossPromoSettings& settings) {
    switch (language) {
        case SystemLanguage::ChineseSimplified:
            return settings.bucketSimplifiedChinese;
        case SystemLanguage::Japanese:
            return settings.bucketJapanese;
        case SystemLanguage::Korean:
            return settings.bucketKorean;
        default:
            return settings.bucketDefault;
    }
}

RegionEndPoint NewCrossPromotionUtil::GetRegionEndPoint() {
    return RegionOf(GetSystemLanguage());
}

std::string NewCrossPromotionUtil::GetS3BucketName() {
    return BucketOf(GetSystemLanguage(), Settings());
}

std::string NewCrossPromotionUtil::GetRegionRootURL() {
    const auto& s = Settings();
    switch (GetRegionEndPoint()) {
        case RegionEndPoint::SoutheastAsia:
            return s.endpointSoutheastAsia;
        case RegionEndPoint::Japan:
            return s.endpointJapan;
        case RegionEndPoint::Korea:
            return s.endpointKorea;
        default:
            return s.endpointDefault;
    }
}

std::string NewCrossPromotionUtil::GetCurRegionBaseURL() {
    const std::string root = GetRegionRootURL();
    return root.empty() ? std::string() : root + GetS3BucketName();
}

std::string NewCrossPromotionUtil::EncodePathSegment(std::string_view name) {
    const bool onlyDots = std::all_of(name.begin(), name.end(), [](char c) { return c == '.'; });
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = std::isalnum(c) || c == '-' || c == '_' || c == '~' || (c == '.' && !onlyDots);
        if (keep) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string NewCrossPromotionUtil::GetResourceBaseAppURL(CrossPromoType crossPromoType,
                                                         const std::string& appName) {
    const std::string base = GetCurRegionBaseURL();
    if (appName.empty() || base.empty()) return {};
    return base + "res/" + std::string(CrossPromoTypeName(crossPromoType)) + "/" +
           EncodePathSegment(appName) + "/";
}

std::string NewCrossPromotionUtil::GetPromoteListURL(const std::string& gameName) {
    const std::string base = GetCurRegionBaseURL();
    if (base.empty()) return {};
    return base + "app_list/" + EncodePathSegment(gameName) + "/promote_list.txt";
}

std::string NewCrossPromotionUtil::TimeStampOf(std::chrono::system_clock::time_point t) {
    const long long seconds = std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
    return "?t=" + std::to_string(seconds);
}

std::string NewCrossPromotionUtil::GetTimeStamp() {
    return TimeStampOf(engine::Clock::Now());
}

std::optional<engine::Color> NewCrossPromotionUtil::TryParseColor(std::string_view code) {
    if (!CrossPromoText::IsHexColorCode(code)) return std::nullopt;
    return KQ::Util::GameUtil::HexToColor(code);
}

engine::SpritePtr NewCrossPromotionUtil::GetBtnCloseSprite() {
    static engine::SpritePtr sprite = [] {
        constexpr int kSize = 96;
        engine::SpriteCanvas c(kSize, kSize);
        c.FillCircle(kSize / 2.f, kSize / 2.f, kSize / 2.f - 2, engine::Color{0.1f, 0.1f, 0.12f, 0.75f});
        c.Ring(kSize / 2.f, kSize / 2.f, kSize / 2.f - 4, 4, engine::Color::White());
        const float a = kSize * 0.32f, b = kSize * 0.68f;
        c.Line({a, a}, {b, b}, 8, engine::Color::White());
        c.Line({a, b}, {b, a}, 8, engine::Color::White());
        return c.ToSprite();
    }();
    return sprite;
}

void NewCrossPromotionUtil::AttachAndSetNative(engine::Image* img, engine::SpritePtr spr) {
    if (!img) return;
    img->SetSprite(std::move(spr));
    img->SetNativeSize();
}

}  // namespace NewCrossPromotion
