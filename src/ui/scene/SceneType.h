#pragma once
// The game's three scenes, keyed by these values in the scene table.
#include <string_view>

namespace KQ::Scene {

enum class SceneType {
    None = 0,  // no scene shown yet
    TitleScene = 1,
    InGameScene = 2,
    SplashScene = 3,
};

/// The member's name ("TitleScene", ...), or "Unknown".
constexpr std::string_view SceneTypeName(SceneType t) {
    switch (t) {
        case SceneType::None:
            return "None";
        case SceneType::TitleScene:
            return "TitleScene";
        case SceneType::InGameScene:
            return "InGameScene";
        case SceneType::SplashScene:
            return "SplashScene";
    }
    return "Unknown";
}

}  // namespace KQ::Scene
