#include "app/App.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/AdNetworkChoice.h"
#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameScriptCommands.h"
#include "app/ScriptRunner.h"
#include "engine/Audio.h"
#include "engine/Canvas.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PictureDecoder.h"
#include "engine/PrefStore.h"
#include "engine/ProcessClock.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "engine/headless/OffscreenRenderer.h"
#include "engine/media/MediaBackend.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlLocales.h"
#include "engine/sdl/SdlWindow.h"
#include "lib/GameUtil.h"
#include "lib/Localization.h"
#include "logic/InGameData.h"
#include "platform/LinkOpener.h"
#include "save/GameDataManager2.h"
#include "save/SaveFile.h"
#include "sdb/SdbLoader.h"
#include "services/ads/AdManager.h"
#include "services/crosspromo/CrossPromoSettings.h"
#include "services/crosspromo/NewCrossPromotionManager.h"
#include "services/crosspromo/NewCrossPromotionUtil.h"
#include "services/effects/EffectManager.h"
#include "services/gameservice/GameServiceManager.h"
#include "services/skin/SkinManager.h"
#include "services/sound/SoundManager.h"
#include "startup/GameStartup.h"
#include "ui/goods/GoodsBar.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/CoinEventAdPopup.h"
#include "ui/popup/DailyRewardPopup.h"
#include "ui/popup/GameOverAdPopup.h"
#include "ui/popup/GameOverPopup.h"
#include "ui/popup/MenuPopups.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/ShopPopup.h"
#include "ui/scene/BackKeyManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/InGameScene.h"
#include "ui/scene/SplashScene.h"
#include "ui/scene/TitleScene.h"

namespace KQ::Main {

namespace {

// The language chosen in the settings (empty: the system's).
std::string StoredLanguage() {
    const auto& language = KQ::GameDataManager2::Instance()->userInfo_Cache.language;
    return language ? language->val : std::string();
}

// The video module loads on a thread of its own half a second into the splash (a run that ends
// sooner never loads it; the first video comes much later).
engine::Routine PrepareVideoSoon() {
    co_await engine::Seconds{0.5f};
    engine::media::PrepareVideoPlayers();
}

std::atomic<bool> g_stopSignal{false};

extern "C" void OnStopSignal(int) {
    g_stopSignal = true;
}

std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return p;
    return std::filesystem::absolute(argv0, ec);
}

bool SaveScreenshot(const std::string& path) {
    // the renderer first: it brings the real font's measures, so texts that fit their boxes are
    // laid out as a window lays them out (the estimate of a headless run knows no wide glyphs)
    engine::headless::OffscreenRenderer r(engine::Screen::Width(), engine::Screen::Height());
    engine::DrawList list;
    engine::Engine::Get().BuildDrawList(list);
    r.Render(list);
    if (!r.SavePng(path)) {
        engine::Log::Error("cannot write the screenshot " + path);
        return false;
    }
    return true;
}

/// F12 in a window: the frame on screen goes to <data dir>/screenshots/blockyard-N.png (the first
/// free N); the path is printed so a player finds it.
void SaveWindowShot(engine::sdl::SdlWindow& window, const std::filesystem::path& dataDir) {
    std::error_code ec;
    const auto folder = dataDir / "screenshots";
    std::filesystem::create_directories(folder, ec);
    std::filesystem::path file;
    for (int n = 1; n < 100000; ++n) {
        file = folder / ("blockyard-" + std::to_string(n) + ".png");
        if (!std::filesystem::exists(file, ec)) break;
    }
    if (window.SaveScreenshot(file.string()))
        std::cerr << "blockyard: screenshot " << file.string() << "\n";
    else
        std::cerr << "blockyard: cannot write the screenshot " << file.string() << "\n";
}

/// After a failed store nothing more is stored: a later store would only fail again, or keep
/// a part of a change whose other part was lost.
void StopStoring() {
    engine::PrefStore::Install(nullptr);
}

/// Runs one step of the end of a run; a failure (a store at quit) is one line, and false.
template <class Fn>
bool TryStep(Fn step) {
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        std::cerr << "blockyard: " << e.what() << "\n";
        StopStoring();
        return false;
    }
}

int RunGame(const CommandLine& cl, const char* argv0) {
    std::string error;
    engine::Log::SetEnabled(cl.log);
    if (cl.now) {
        // the local clock starts at the given time and runs with game time, so a run is the same
        // whatever the machine's date; `background S` still moves it on
        const auto start = *cl.now;
        engine::Clock::SetSource(
            [start] { return engine::Clock::AddSeconds(start, engine::Time::ElapsedTime()); });
    }
    engine::Random::Seed(cl.seed ? *cl.seed
                                 : static_cast<unsigned long long>(
                                       std::chrono::steady_clock::now().time_since_epoch().count()));

    // resources
    if (!cl.resources.empty()) {
        if (!std::filesystem::is_directory(cl.resources)) {
            std::cerr << "blockyard: --resources: no folder \"" << cl.resources << "\"\n";
            return 2;
        }
        engine::Resources::SetRoot(cl.resources);
    } else if (!engine::Resources::FindRootNear(ExecutablePath(argv0))) {
        std::cerr
            << "blockyard: the resources folder was not found next to the program (use --resources DIR)\n";
        return 2;
    }

    // the tables and the texts: a content error stops here with one line
    if (!KQ::Sdb::SdbLoader::LoadAll(error) || !KQ::Util::Localization::Check(error)) {
        std::cerr << "blockyard: " << error << "\n";
        return 2;
    }

    // the promotion settings, with --promo-endpoint in place of every region's root
    auto promoSettings = NewCrossPromotion::CrossPromoSettings::Load(
        NewCrossPromotion::CrossPromoSettings::DefaultFile(), error);
    if (!promoSettings) {
        std::cerr << "blockyard: " << error << "\n";
        return 2;
    }
    if (!cl.promoEndpoint.empty()) promoSettings->SetEveryEndpoint(cl.promoEndpoint);
    NewCrossPromotion::NewCrossPromotionUtil::SetSettings(*promoSettings);

    // the language: --lang, else the system's, else LANG, else English; the player's own choice
    // comes in when the user record is loaded
    const std::vector<std::string> systemLocales = engine::sdl::PreferredLocales();
    const auto lang = KQ::Util::Localization::Choose(cl.lang, systemLocales, std::getenv("LANG"), error);
    if (!lang) {
        std::cerr << "blockyard: " << error << "\n";
        return 2;
    }
    KQ::Util::Localization::SetLanguage(*lang);
    // the promotions' region and bucket follow the system's own locale
    if (!systemLocales.empty())
        NewCrossPromotion::NewCrossPromotionUtil::SetSystemLocales(systemLocales);
    else if (const char* envLang = std::getenv("LANG"))
        NewCrossPromotion::NewCrossPromotionUtil::SetSystemLocales({envLang});
    if (const auto system = KQ::Util::Localization::Choose("", systemLocales, std::getenv("LANG"), error))
        KQ::Util::Localization::SetSystemLanguage(*system);
    const engine::Subscription langDump =
        engine::StateDump::Add([](nlohmann::json& out) { out["lang"] = KQ::Util::Localization::Language(); });

    // saves
    std::filesystem::path dataDir = engine::PrefStore::DataDir(cl.dataDir);
    bool readOnlyStore = false;
    try {
        auto opened = engine::SqlitePrefStore::OpenForGame(engine::SqlitePrefStore::DefaultFile(dataDir));
        engine::PrefStore::Install(std::move(opened.store));
        readOnlyStore = opened.readOnly;
        if (!opened.notice.empty()) {
            std::cerr << "blockyard: " << opened.notice << "\n";
            engine::Log::Warning(opened.notice);
        }
    } catch (const std::exception& e) {
        std::cerr << "blockyard: cannot open the save store: " << e.what() << "\n";
        return 3;
    }
    engine::Log::Info("saves in " + dataDir.string());

    if (!cl.importSave.empty()) {
        if (readOnlyStore) {
            std::cerr << "blockyard: --import-save: the save store cannot be written, nothing is imported\n";
            return 3;
        }
        if (!KQ::SaveFile::Import(cl.importSave, error, [] { return g_stopSignal.load(); })) {
            std::cerr << "blockyard: --import-save: " << error << "\n";
            // a stop signal is a clean end like one during the rest of start-up
            return g_stopSignal ? 0 : 2;
        }
    }
    if (!cl.exportSave.empty()) {
        std::vector<std::string> leftOut;
        const bool written = KQ::SaveFile::Export(cl.exportSave, leftOut, error);
        for (const std::string& line : leftOut) std::cerr << "blockyard: --export-save: " << line << "\n";
        if (!written) {
            std::cerr << "blockyard: --export-save: " << error << "\n";
            return 2;
        }
        return 0;
    }

    engine::Screen::SetSize(cl.windowWidth, cl.windowHeight);
    // the ad network's files (a scripted one's events, the ad settings) are checked as a whole
    // before anything starts; its views go under the UI root, above everything else
    auto* ui = engine::Engine::Get().Root().AddChild<engine::Node>("UI");
    auto adNetwork = MakeAdNetwork(cl, *ui, error);
    if (!adNetwork) {
        std::cerr << "blockyard: " << error << "\n";
        return 2;
    }

    auto& eng = engine::Engine::Get();

    std::unique_ptr<engine::sdl::SdlWindow> window;
    if (!cl.headless) {
        window = std::make_unique<engine::sdl::SdlWindow>();
        if (!window->Open(cl.windowWidth, cl.windowHeight, "Blockyard", error)) {
            std::cerr << "blockyard: cannot open a window: " << error << " (try --headless)\n";
            return 2;
        }
        if (auto audio = engine::sdl::SdlAudioDevice::TryOpen())
            engine::AudioDevice::Install(std::move(audio));
        // store pages open in the browser only with a window; a headless run records them
        KQ::Platform::LinkOpener::InstallSink(
            [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
        eng.SetDrawEnabled(true);
    } else {
        eng.SetDrawEnabled(false);  // drawn only for screenshots
    }

    // downloaded pictures and videos; a headless run shows the same video frames every time
    engine::media::InstallMedia({cl.headless});
    // (however the run ends, the video module has finished loading first)
    struct VideoModuleLoaded {
        ~VideoModuleLoaded() { engine::media::FinishPreparingVideoPlayers(); }
    } videoModuleLoaded;

    // ---- start-up: the managers in their order, then the first scene ----
    BuiltGame game;
    if (!BuildGame(*ui, std::move(adNetwork), game, error)) {
        std::cerr << "blockyard: " << error << "\n";
        return 2;
    }
    // the language chosen in the settings, unless --lang named one
    if (const auto chosen = KQ::Util::Localization::Choose(cl.lang, StoredLanguage(), systemLocales,
                                                           std::getenv("LANG"), error))
        KQ::Util::Localization::SetLanguage(*chosen);
    auto* scenes = game.scenes;
    auto* scene = game.play;
    const bool straightToPlay = cl.scene == "play" || cl.scene == "lesson";
    // straight into a game skips the lesson; "lesson" opens as the title's play button does
    scene->skipLesson = cl.scene == "play";
    // the title applies the music setting on arrival; straight into play nobody else does
    if (straightToPlay) KQ::SoundManager::Instance()->ApplySetting();
    // the promotion download runs in the background once the first frame is out; nothing waits
    // for it
    auto* promo = NewCrossPromotion::NewCrossPromotionManager::Instance();
    promo->dataDir = dataDir;
    promo->decodePicture = engine::DecodePicture;
    // however the run ends, its web worker has stopped before the program's own ending begins
    struct PromoDownloadsStopped {
        ~PromoDownloadsStopped() {
            if (auto* m = NewCrossPromotion::NewCrossPromotionManager::Existing()) m->StopDownloads();
        }
    } promoDownloadsStopped;
    scenes->ChangeScene(straightToPlay ? KQ::Scene::SceneType::InGameScene
                                       : KQ::Scene::SceneType::SplashScene);
    GameScriptCommands::Register();

    ScriptRunner* runner = nullptr;
    if (!cl.script.empty()) {
        ScriptRunner::Context ctx;
        ctx.toWindow = [scene](engine::Vec2 p) { return scene->ToWindow(p); };
        ctx.playScene = [scene] { return scene; };
        ctx.screenshot = [](const std::string& f) { return SaveScreenshot(f); };
        ctx.dump = [](const std::string& f) { return engine::StateDump::WriteFile(f); };
        ctx.quit = [] { engine::Engine::Get().Quit(); };
        runner = eng.Root().AddChild<ScriptRunner>(std::move(ctx));
        if (!runner->Load(cl.script, error)) {
            std::cerr << "blockyard: " << error << "\n";
            return 2;
        }
    }

    AutoPlayer* bot = nullptr;
    if (cl.autoplay) {
        AutoPlayer::Settings pace = cl.headless ? AutoPlayer::HeadlessPace(cl.dt) : AutoPlayer::WindowPace();
        pace.playScene = [scene] { return scene; };
        bot = eng.Root().AddChild<AutoPlayer>(std::move(pace));
        bot->Start();
    }

    int status = 0;
    bool started = false;
    auto limitReached = [&]() {
        if (cl.frames && eng.FrameNumber() >= *cl.frames) return true;
        if (cl.seconds && engine::Time::ElapsedTime() + 1e-9 >= *cl.seconds) return true;
        return false;
    };
    try {
        // one frame lays the screen out; a script starts then, or, opening straight into play,
        // once the play screen's entrance is over and play runs (a few seconds at most, so a
        // stuck entrance cannot hold a script for ever)
        eng.RunFrame(cl.headless ? cl.dt : 1.0f / 60);
        engine::Log::Info("first frame done after " +
                          std::to_string(engine::ProcessClock::MillisecondsSinceStart()) + " ms");
        // what is not needed for the first frame loads while the splash plays: the promotion
        // download (the web library comes with its first request) and the video module
        promo->StartCo(promo->InitNewCrossPromotionManager(false, false, false),
                       "InitNewCrossPromotionManager");
        eng.Root().StartCo(PrepareVideoSoon(), "PrepareVideoPlayers");
        if (runner) {
            for (int f = 0;
                 f < 600 && straightToPlay && !scene->IsPlaying() && !scene->IsInLesson() && !g_stopSignal;
                 ++f) {
                if (window) window->PollEvents();
                eng.RunFrame(cl.headless ? cl.dt : window->PaceFrame(60));
                if (window) window->Present(eng.LastDrawList());
            }
            runner->Start();
        }
        started = true;
        if (window) window->PaceFrame(60);
        while (true) {
            if (g_stopSignal) eng.NotifyQuit();
            if (eng.QuitRequested()) break;
            if (limitReached()) break;
            if (runner && !runner->RuntimeError().empty()) break;
            if (cl.headless) {
                // the bot plays on until a limit or a stop signal
                if (!cl.frames && !cl.seconds && !bot && (!runner || runner->Finished())) break;
                eng.RunFrame(cl.dt);
            } else {
                window->PollEvents();
                if (eng.QuitRequested()) break;
                eng.RunFrame(window->PaceFrame(60));
                window->Present(eng.LastDrawList());
                if (window->TakeScreenshotRequest()) SaveWindowShot(*window, dataDir);
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "blockyard: " << e.what() << "\n";
        status = 3;
        StopStoring();
    }
    (void)started;

    if (runner && !runner->RuntimeError().empty()) {
        std::cerr << "blockyard: " << runner->RuntimeError() << "\n";
        status = 2;
    }
    // the game is stored as the run ends (unless a store failed already)
    if (!TryStep([&] { eng.NotifyQuit(); })) status = 3;
    if (!cl.screenshot.empty()) {
        bool ok = window ? window->SaveScreenshot(cl.screenshot) : SaveScreenshot(cl.screenshot);
        if (!ok) {
            std::cerr << "blockyard: cannot write the screenshot " << cl.screenshot << "\n";
            if (status == 0) status = 3;
        }
    }
    if (!cl.dumpState.empty() && !engine::StateDump::WriteFile(cl.dumpState)) {
        std::cerr << "blockyard: cannot write the state dump " << cl.dumpState << "\n";
        if (status == 0) status = 3;
    }
    engine::AudioDevice::Install(nullptr);  // back to the null device before the window goes
    if (!TryStep([&] { eng.Reset(); })) status = 3;
    window.reset();
    return status;
}

}  // namespace

int App::Run(int argc, char** argv) {
    // first of all: a stop signal during start-up (tables, store, sound synthesis) must end in a
    // clean exit, not the default action
    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGHUP, OnStopSignal);  // the terminal closed: store the game like any quit
    std::string error;
    auto parsed = CommandLine::Parse(argc, argv, error);
    if (!parsed) {
        std::cerr << "blockyard: " << error << "\n";
        return 2;
    }
    CommandLine cl = *parsed;
    if (cl.help) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    try {
        return RunGame(cl, argv[0]);
    } catch (const std::exception& e) {
        // a store that fails while the game is built or shown (the disk is full, the file is
        // damaged): one line, and nothing more is tried on that store
        std::cerr << "blockyard: " << e.what() << "\n";
        StopStoring();
        return 3;
    }
}

}  // namespace KQ::Main
