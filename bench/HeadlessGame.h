#pragma once
// The game as the app's start-up builds it (every manager, popup and scene), headless, for the
// benchmarks that time whole frames: a real SQLite store in a temporary folder, the software
// renderer at 540 × 960, frames of 1/60 s, and a way back to a quiet title screen.
#include <stdlib.h>
#include <time.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/headless/OffscreenRenderer.h"
#include "platform/ScriptedAdNetwork.h"
#include "sdb/SdbLoader.h"
#include "startup/GameStartup.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/GameSceneManager.h"

namespace KQ::Bench {

/// CPU time of the calling thread, in milliseconds.
inline double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

class HeadlessGame {
  public:
    static constexpr int kWidth = 540, kHeight = 960;
    static constexpr float kDt = 1.f / 60;
    static constexpr int kMaxFrames = 600;  // 10 s of game time: a change that takes longer is stuck

    ~HeadlessGame() {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }

    /// Makes the ad network under the UI root (`error` says why when it cannot).
    using AdNetworkMaker = std::function<std::unique_ptr<KQ::Platform::AdNetwork>(engine::Node& ui)>;

    /// Builds the game with an ad network that never shows an ad, or the one `makeAds` makes;
    /// `folderPrefix` names the temporary folder of its store. No scene is shown yet.
    bool Build(const std::string& folderPrefix, const AdNetworkMaker& makeAds = {}) {
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Random::Seed(5);
        auto& eng = engine::Engine::Get();
        eng.SetDrawEnabled(false);  // each frame is drawn by Frame(), inside the caller's timing
        engine::AudioDevice::Install(std::make_unique<engine::NullAudioDevice>());
        engine::Resources::SetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "resources");
        if (!KQ::Sdb::SdbLoader::LoadAll(error)) return false;
        std::string tmpl = "/tmp/" + folderPrefix + "-XXXXXX";
        if (!mkdtemp(tmpl.data())) {
            error = "cannot make a temporary folder";
            return false;
        }
        dir = tmpl;
        engine::PrefStore::Install(std::make_unique<engine::SqlitePrefStore>(dir / "prefs.sqlite3"));
        auto* ui = eng.Root().AddChild<engine::Node>("UI");
        std::unique_ptr<KQ::Platform::AdNetwork> ads =
            makeAds ? makeAds(*ui) : std::make_unique<KQ::Platform::ScriptedAdNetwork>();
        if (!ads) return false;
        if (!KQ::Main::BuildGame(*ui, std::move(ads), game, error)) return false;
        renderer = std::make_unique<engine::headless::OffscreenRenderer>(kWidth, kHeight);
        if (!renderer->Ok()) {
            error = "no offscreen renderer";
            return false;
        }
        return true;
    }

    /// One frame of the game and its drawing; returns the CPU time of the drawing.
    double Frame() {
        auto& eng = engine::Engine::Get();
        eng.RunFrame(kDt);
        const double c0 = ThreadCpuMs();
        engine::DrawList list;
        eng.BuildDrawList(list);
        renderer->Render(list);
        return ThreadCpuMs() - c0;
    }

    /// Back to the title (changing to it when another scene is shown) and a second there with
    /// nothing open, as a player looks at it: the popups of the arrival are closed as they come
    /// (the daily reward; for a new player the collection lesson and the first toy), and a closed
    /// popup's backdrop fades meanwhile.
    bool ToTitle() {
        auto* scenes = game.scenes;
        if (scenes->CurrSceneType() != KQ::Scene::SceneType::TitleScene)
            scenes->ChangeScene(KQ::Scene::SceneType::TitleScene);
        auto* popups = KQ::UI::PopupManager::Instance();
        int quiet = 0;
        for (int f = 0; f < kMaxFrames; ++f) {
            Frame();
            ++quiet;
            if (scenes->isTransition || scenes->CurrSceneType() != KQ::Scene::SceneType::TitleScene) {
                quiet = 0;
                continue;
            }
            if (popups->IsTransition() || !popups->PopupStack().empty() || !popups->PopupQueue().empty()) {
                quiet = 0;
                if (!popups->IsTransition() && !popups->PopupStack().empty()) popups->PopHidePopup();
                continue;
            }
            if (quiet > 60) return true;
        }
        error = "the game did not come back to the title";
        return false;
    }

    std::filesystem::path dir;
    KQ::Main::BuiltGame game;
    std::unique_ptr<engine::headless::OffscreenRenderer> renderer;
    std::string error;
};

}  // namespace KQ::Bench
