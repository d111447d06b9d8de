#pragma once
// The kinds of promotion: each member's name is also a section header of the promotion list
// ("-inter") and a folder of the bucket ("res/inter/<app>/").
#include <optional>
#include <string_view>

namespace NewCrossPromotion {

enum class CrossPromoType {
    none = 0,          // before any section header; not a section
    inter = 1,         // full-screen picture
    banner = 2,        // banner with background and app icon
    banner_icon = 3,   // a set of app icons with names and links
    banner_video = 4,  // small video banner (the game-over popup)
    video = 5,         // full-screen video
};

inline constexpr std::string_view CrossPromoTypeName(CrossPromoType t) {
    switch (t) {
        case CrossPromoType::none:
            return "none";
        case CrossPromoType::inter:
            return "inter";
        case CrossPromoType::banner:
            return "banner";
        case CrossPromoType::banner_icon:
            return "banner_icon";
        case CrossPromoType::banner_video:
            return "banner_video";
        case CrossPromoType::video:
            return "video";
    }
    return "none";
}

/// The member of that name, or nothing.
inline std::optional<CrossPromoType> ParseCrossPromoType(std::string_view name) {
    for (auto t : {CrossPromoType::none, CrossPromoType::inter, CrossPromoType::banner,
                   CrossPromoType::banner_icon, CrossPromoType::banner_video, CrossPromoType::video})
        if (CrossPromoTypeName(t) == name) return t;
    return std::nullopt;
}

}  // namespace NewCrossPromotion
