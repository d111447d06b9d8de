#pragma once
// Puts this build's picture decoder and video player behind the engine's interfaces
// (engine::DecodePicture, engine::VideoPlayer::Create). Called once at start-up, before the game
// asks for either.
namespace engine::media {

struct MediaSettings {
    /// Video frames are awaited rather than skipped (see AvVideoPlayer::SetWaitForFrames): for
    /// runs with fixed frame times, whose screenshots must show the same frames each time.
    bool waitForFrames = false;
};

void InstallMedia(const MediaSettings& settings = {});
/// Back to no decoder and no player.
void UninstallMedia();

}  // namespace engine::media
