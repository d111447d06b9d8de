/*
 * Creates the video player, waits for it to be prepared and draws its frames fitted inside an
 * area. The wait is a routine that looks at the player at intervals and reports through a
 * reference, while the surface keeps the last fitted sizes so that it resizes its picture only
 * when one changes.
 */
#include "services/crosspromo/CrossVideoSurface.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace NewCrossPromotion {

// A factory that is set but returns null also falls back to the engine's player.
std::unique_ptr<engine::VideoPlayer> MakeVideoPlayer(const VideoPlayerFactory& factory) {
    if (factory)
        if (auto p = factory()) return p;
    return engine::VideoPlayer::Create();
}

CrossVideoSurface::CrossVideoSurface(std::string name) : engine::Node(std::move(name)) {
    picture_ = AddChild<engine::Image>("VideoFrame");
    picture_->SetRaycastTarget(false);
    picture_->SetActive(false);
}

void CrossVideoSurface::Show(const engine::SpritePtr& frame) {
    if (!frame || frame->width <= 0 || frame->height <= 0) {
        picture_->SetSprite(nullptr);
        picture_->SetActive(false);
        // Zero matches no drawable frame, so the next one is always fitted anew.
        fittedW_ = fittedH_ = 0;
        return;
    }
    if (picture_->GetSprite() != frame) picture_->SetSprite(frame);
    picture_->SetActive(true);
    const engine::Vec2 area = RectSize();
    if (frame->width == fittedW_ && frame->height == fittedH_ && area.x == fittedArea_.x &&
        area.y == fittedArea_.y)
        return;
    fittedW_ = frame->width;
    fittedH_ = frame->height;
    fittedArea_ = area;
    // The smaller ratio keeps the whole frame inside: 1920x1080 in an area of 1080x1440 gives
    // min(0.5625, 1.33), so the picture becomes 1080x607.5.
    const float scale =
        std::min(area.x / static_cast<float>(frame->width), area.y / static_cast<float>(frame->height));
    picture_->SetSizeDelta({frame->width * scale, frame->height * scale});
}

engine::Routine WaitUntilPrepared(engine::VideoPlayer& player, PrepareWait wait, std::string file,
                                  std::function<bool()> stillWanted, bool& ready) {
    ready = false;
    const double startedAt = engine::Time::ElapsedTime();
    while (!player.IsPrepared()) {
        if (player.Failed()) {
            engine::Log::Warning(std::string(wait.view) + ": the video cannot be played: " + file);
            co_return;
        }
        // The loop tests IsPrepared first, so a player that became ready during the last sleep
        // still counts, even past the limit.
        if (engine::Time::ElapsedTime() - startedAt >= wait.maxSeconds) {
            engine::Log::Warning(std::string(wait.view) + ": the video was not ready in time: " + file);
            co_return;
        }
        engine::Log::Info("IS PREARED: false");
        co_await engine::Seconds{wait.pollSeconds};
        if (!stillWanted()) co_return;
    }
    ready = true;
}

}  // namespace NewCrossPromotion
