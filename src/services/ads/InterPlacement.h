#pragma once
// Interstitial placements; a member's name is the placement name handed to the ad network.
#include <string_view>

namespace KQ {

enum class InterPlacement {
    None = 0,
    DefaultInter = 1,
};

constexpr std::string_view InterPlacementName(InterPlacement p) {
    switch (p) {
        case InterPlacement::None:
            return "None";
        case InterPlacement::DefaultInter:
            return "DefaultInter";
    }
    return "";
}

}  // namespace KQ
