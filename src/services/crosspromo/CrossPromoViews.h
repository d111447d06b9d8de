#pragma once
// What the promotion manager needs of the views that show its records: it binds a complete
// record to its view when the download is done, asks the views to show at the game's moments,
// and has a view let go of its record (the player stopped, the pictures no longer drawn) before
// it frees the record's assets.
#include <memory>

#include "engine/Routine.h"
#include "services/crosspromo/CrossPromoModels.h"

namespace NewCrossPromotion {

class IInterView {
  public:
    virtual ~IInterView() = default;
    virtual void BindResources(std::shared_ptr<const InterModel> model, bool showImmediately) = 0;
    virtual void ShowIntersitial() = 0;
    /// Hides the view and drops its record and pictures.
    virtual void ReleaseResources() = 0;
};

class IVideoView {
  public:
    virtual ~IVideoView() = default;
    virtual void BindResources(std::shared_ptr<const VideoModel> model, bool videoShowNow) = 0;
    virtual engine::Routine PlayVideo(bool isShowNow) = 0;
    /// Stops the player, hides the view and drops its record.
    virtual void ReleaseResources() = 0;
};

class IBannerVideoView {
  public:
    virtual ~IBannerVideoView() = default;
    virtual void BindResources(std::shared_ptr<const BannerVideoModel> model, bool videoShowNow) = 0;
    virtual engine::Routine PlayVideo(bool isShowNow) = 0;
    virtual void HideAndPauseVideo() = 0;
    /// Hides the view at once; the player keeps playing where it is (a wait to show ends).
    virtual void HideBanner() = 0;
    /// Stops the player, hides the view and drops its record.
    virtual void ReleaseResources() = 0;
};

}  // namespace NewCrossPromotion
