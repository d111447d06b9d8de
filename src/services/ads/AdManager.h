#pragma once
// The one place that talks to the ad network: banner, interstitials and rewarded videos.
// The ad network is joined with the ads themselves; until then an interstitial request is
// recorded and logged, and its completion callback runs at once (no ad is ever ready).
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "lib/Singleton.h"
#include "services/ads/InterPlacement.h"

namespace KQ {

class AdManager : public KQ::Util::Singleton<AdManager> {
  public:
    /// Adds the interstitials asked for to the state dump (`adRequests`, placement names, oldest
    /// first) while the manager exists.
    AdManager();

    /// Asks for an interstitial at `interPlacement`. `onComplete` (may be empty) runs exactly
    /// once: when the shown ad closes, or at once when none is shown.
    void ShowInterstitial(std::function<void()> onComplete, InterPlacement interPlacement);

    /// Shows or hides the bottom banner (no banner is ever loaded until the ad network exists:
    /// only the wish is kept).
    void ShowBanner(bool isShow);
    bool IsBannerWanted() const { return bannerWanted; }
    /// Whether the banner comes back with the app from the background.
    bool isShowBannerDuringBackground = false;

    /// Every interstitial asked for, oldest first.
    const std::vector<InterPlacement>& InterstitialRequests() const { return interRequests; }

  private:
    std::vector<InterPlacement> interRequests;
    bool bannerWanted = false;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ
