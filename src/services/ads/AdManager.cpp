#include "services/ads/AdManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Log.h"
#include "engine/StateDump.h"

namespace KQ {

AdManager::AdManager() {
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json requests = nlohmann::json::array();
        for (auto placement : interRequests) requests.push_back(std::string(InterPlacementName(placement)));
        out["adRequests"] = requests;
    });
}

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
