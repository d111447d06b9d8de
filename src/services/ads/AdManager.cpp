#include "services/ads/AdManager.h"

#include <string>

#include "engine/Log.h"

namespace KQ {

void AdManager::ShowInterstitial(std::function<void()> onComplete, InterPlacement interPlacement) {
    interRequests.push_back(interPlacement);
    engine::Log::Info("[ZD] INTER REQUEST: " + std::string(InterPlacementName(interPlacement)));
    // no interstitial is ready: the caller goes on at once
    if (onComplete) onComplete();
}

void AdManager::ShowBanner(bool isShow) {
    bannerWanted = isShow;
}

}  // namespace KQ
