#pragma once
// The game's start-up wiring, in its order: the managers, every popup, the three scenes with the
// shared counters bar, the scene manager, the back key and the effects. The app and the
// benchmarks build the game through it, so they build the same game.
#include <memory>
#include <string>

#include "engine/Node.h"
#include "platform/AdNetwork.h"

namespace KQ::Scene {
class GameSceneManager;
class InGameScene;
class SplashScene;
class TitleScene;
}  // namespace KQ::Scene

namespace KQ::Main {

struct BuiltGame {
    KQ::Scene::SplashScene* splash = nullptr;
    KQ::Scene::TitleScene* title = nullptr;
    KQ::Scene::InGameScene* play = nullptr;
    KQ::Scene::GameSceneManager* scenes = nullptr;
};

/// Builds the game under `ui` (the stored records must be readable, the tables loaded) with the
/// ad network `adNetwork`. No scene is shown yet. On a bad ad settings file: false, `error` says why.
bool BuildGame(engine::Node& ui, std::unique_ptr<KQ::Platform::AdNetwork> adNetwork, BuiltGame& out,
               std::string& error);

}  // namespace KQ::Main
