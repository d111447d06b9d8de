#include "engine/media/MediaBackend.h"

#include <SDL_image.h>

#include <atomic>

#include "engine/PictureDecoder.h"
#include "engine/VideoPlayer.h"
#include "engine/media/PictureFiles.h"

namespace engine::media {

namespace {

std::atomic<bool> g_waitForFrames{false};

std::unique_ptr<VideoPlayer> MakePlayer() {
    return MakeVideoPlayer(g_waitForFrames.load());
}

}  // namespace

void InstallMedia(const MediaSettings& settings) {
    g_waitForFrames = settings.waitForFrames;
    // the format libraries are loaded now, not by whichever thread decodes the first picture
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    InstallPictureDecoder(&DecodePictureFile);
    VideoPlayer::InstallFactory(&MakePlayer);
}

void UninstallMedia() {
    InstallPictureDecoder(nullptr);
    VideoPlayer::InstallFactory(nullptr);
}

}  // namespace engine::media
