#pragma once
// The one place that talks to the ad network: banner, interstitials and rewarded videos.
// The ad network is joined with the ads themselves; until then an interstitial request is
// recorded and logged, and its completion callback runs at once (no ad is ever ready).
#include <functional>
#include <vector>

#include "lib/Singleton.h"
#include "services/ads/InterPlacement.h"

namespace KQ {

class AdManager : public KQ::Util::Singleton<AdManager> {
  public:
    /// Asks for an interstitial at `interPlacement`. `onComplete` (may be empty) runs exactly
    /// once: when the shown ad closes, or at once when none is shown.
    void ShowInterstitial(std::function<void()> onComplete, InterPlacement interPlacement);

    /// Every interstitial asked for, oldest first.
    const std::vector<InterPlacement>& InterstitialRequests() const { return interRequests; }

  private:
    std::vector<InterPlacement> interRequests;
};

}  // namespace KQ
