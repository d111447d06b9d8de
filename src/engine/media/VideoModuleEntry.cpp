/*
 * Creates the module's video player behind an unmangled C name, so dlsym can find it.
 */
#include "engine/media/VideoModuleEntry.h"

#include "engine/media/AvVideoPlayer.h"

extern "C" engine::VideoPlayer* BlockyardNewVideoPlayer(bool waitForFrames) {
    auto* player = new engine::media::AvVideoPlayer();
    player->SetWaitForFrames(waitForFrames);
    return player;
}
