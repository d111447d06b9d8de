#pragma once
// The one entry of the video module (blockyard_video.so): the game finds it by name once the
// module is loaded. The module takes the engine's own functions from the program that loads it.
namespace engine {
class VideoPlayer;
}

extern "C" {
/// A new player (the caller owns it); `waitForFrames` as AvVideoPlayer::SetWaitForFrames.
engine::VideoPlayer* BlockyardNewVideoPlayer(bool waitForFrames);
}

namespace engine::media {
inline constexpr const char* kVideoModuleFile = "blockyard_video.so";
inline constexpr const char* kVideoModuleEntry = "BlockyardNewVideoPlayer";
using VideoModuleEntry = engine::VideoPlayer* (*)(bool);
}  // namespace engine::media
