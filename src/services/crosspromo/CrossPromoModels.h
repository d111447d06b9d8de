#pragma once
// What the download run fetched for one promoted game, per kind of promotion. A picture is
// decoded and ready to draw; a text is as downloaded. A record is shown only once complete.
#include <string>

#include "engine/Sprite.h"

namespace NewCrossPromotion {

struct InterModel {
    engine::SpritePtr content;
    std::string andLink, iosLink, appName, playColorCode;
    bool IsDownDone() const {
        return content && !andLink.empty() && !iosLink.empty() && !appName.empty() && !playColorCode.empty();
    }
};

struct VideoModel {
    std::string videoPath;  // the local file
    std::string andLink, iosLink, appName, playColorCode;
    bool IsDownDone() const {
        return !videoPath.empty() && !andLink.empty() && !iosLink.empty() && !appName.empty() &&
               !playColorCode.empty();
    }
};

struct BannerModel {
    engine::SpritePtr appIcon, bannerBg;
    std::string andLink, iosLink;
    bool IsDownDone() const { return appIcon && bannerBg && !andLink.empty() && !iosLink.empty(); }
};

struct BannerIconModel {
    engine::SpritePtr appIcon;
    std::string appName;  // may be empty
    std::string andLink, iosLink;
    bool IsAllDownloadDone() const { return appIcon && !andLink.empty() && !iosLink.empty(); }
};

struct BannerVideoModel {
    std::string videoPath, andLink, iosLink, appName;  // the name is not required
    bool IsDownDone() const { return !videoPath.empty() && !andLink.empty() && !iosLink.empty(); }
};

}  // namespace NewCrossPromotion
