#pragma once
// Puts this build's picture decoder and video player behind the engine's interfaces
// (engine::DecodePicture, engine::VideoPlayer::Create). Called once at start-up, before the game
// asks for either.
#include <memory>

#include "engine/VideoPlayer.h"

namespace engine::media {

struct MediaSettings {
    /// Video frames are awaited rather than skipped (see AvVideoPlayer::SetWaitForFrames): for
    /// runs with fixed frame times, whose screenshots must show the same frames each time.
    bool waitForFrames = false;
};

void InstallMedia(const MediaSettings& settings = {});
/// Back to no decoder and no player.
void UninstallMedia();

// The video player is built one of two ways, chosen when the program is linked: into the
// program itself (the tests and benchmarks), or into a module of its own next to the program,
// blockyard_video.so, which the game loads in the background once it has started, so that the
// video libraries (some 130 shared libraries) do not slow its start.

/// Begins making the video player ready (the module loads on a thread of its own); the game
/// calls it once its first frame is out. The first player made waits for it (and begins it when
/// nobody did).
void PrepareVideoPlayers();
/// Waits until that load is over: a program must not end while a library is still being loaded
/// (its start-up code would run into the program's own ending). Nothing when none was begun.
void FinishPreparingVideoPlayers();
/// A new video player (when the module is missing or broken, one that fails every file).
std::unique_ptr<VideoPlayer> MakeVideoPlayer(bool waitForFrames);

}  // namespace engine::media
