#pragma once
// The made-up sister games of the sample promotion bucket and their pictures, drawn by our own
// code: the promotion picture, the app icon, the banner background and the frames of the video.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Sprite.h"

namespace PromoSample {

struct SampleGame {
    std::string folder;       // the name in the promotion list and the bucket's folders
    std::string appName;      // app_name.txt
    std::string playColor;    // play_color.txt: an HTML colour code without "#"
    std::string androidLink;  // the two lines of app_link.txt
    std::string iosLink;
    engine::Color top, bottom, accent;
    int motif;  // 0 marbles, 1 tiles, 2 lanterns
};

/// The sister games, in list order.
const std::vector<SampleGame>& Games();
/// This game's name in the bucket.
inline constexpr const char* kOwnName = "Blockyard";
/// The bucket names the regions use; the sample serves the same bucket under each.
inline constexpr const char* kBuckets[] = {"new-kqcrosspromotion-us", "new-kqcrosspromotion-kr"};
/// The promotion list of this game (sections and folders; it names this game too, which the
/// game skips).
std::string PromoteList();

/// The game's scene at `t` seconds (the picture is t = 0; the video's frames move on).
engine::SpritePtr DrawScene(const SampleGame& g, int width, int height, float t);
engine::SpritePtr DrawIcon(const SampleGame& g, int size);
engine::SpritePtr DrawBannerBg(const SampleGame& g, int width, int height);

/// The video's size and length.
inline constexpr int kVideoWidth = 640, kVideoHeight = 360, kVideoFps = 24;
inline constexpr float kVideoSeconds = 3;

}  // namespace PromoSample
