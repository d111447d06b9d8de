// The video player built into the program (the tests and benchmarks link it so).
#include "engine/media/AvVideoPlayer.h"
#include "engine/media/MediaBackend.h"

namespace engine::media {

void PrepareVideoPlayers() {}
void FinishPreparingVideoPlayers() {}

std::unique_ptr<VideoPlayer> MakeVideoPlayer(bool waitForFrames) {
    auto player = std::make_unique<AvVideoPlayer>();
    player->SetWaitForFrames(waitForFrames);
    return player;
}

}  // namespace engine::media
