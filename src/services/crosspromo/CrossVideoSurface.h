#pragma once
// Where a promotion video is drawn: an area of the view whose picture is the player's frame,
// fitted inside it with the video's own proportions (the rest stays dark).
#include <functional>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/VideoPlayer.h"

namespace NewCrossPromotion {

/// Makes the player of a video view; empty = the engine's player of this build.
using VideoPlayerFactory = std::function<std::unique_ptr<engine::VideoPlayer>()>;
std::unique_ptr<engine::VideoPlayer> MakeVideoPlayer(const VideoPlayerFactory& factory);

/// How a view waits for its player to be prepared before it shows the video.
struct PrepareWait {
    const char* view;   // the view's name, for the log
    float pollSeconds;  // the look at the player, every so often
    float maxSeconds;   // the longest wait
};
/// Waits until `player` is prepared, logging "IS PREARED: false" at each look, and sets `ready`.
/// It gives up (with `ready` false) when the player fails or is not ready in time (one log line
/// naming `file`), or when `stillWanted` turns false between looks.
engine::Routine WaitUntilPrepared(engine::VideoPlayer& player, PrepareWait wait, std::string file,
                                  std::function<bool()> stillWanted, bool& ready);

class CrossVideoSurface : public engine::Node {
  public:
    explicit CrossVideoSurface(std::string name = "VideoSurface");
    /// Draws `frame` (null: nothing) fitted inside the area.
    void Show(const engine::SpritePtr& frame);
    void Clear() { Show(nullptr); }
    const engine::SpritePtr& Frame() const { return picture_->GetSprite(); }
    engine::Image* Picture() const { return picture_; }

  private:
    engine::Image* picture_;
    int fittedW_ = 0, fittedH_ = 0;
    engine::Vec2 fittedArea_{};
};

}  // namespace NewCrossPromotion
