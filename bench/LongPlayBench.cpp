// Ten minutes of play as a player feels it: the game as start-up wires it (every manager, popup
// and scene, the game's own ad network with its cards, a real SQLite store in a temporary
// folder), started on its splash and played by the autoplay bot through the input path, every
// frame of 1/60 s drawn by the software renderer at 540 × 960. The bot clears lines, sets off
// booms, makes a careless placement every fourth one so that games end, takes the revive offer
// with coins when it has them and with the video when it has not, answers every popup and ad,
// and after every third game goes to the title from the result popup and back into play.
//
// One iteration is ten minutes of game time (36,000 frames); a further iteration (or repetition)
// plays ten more minutes in the same process. Reported per iteration:
//  - the frame-time distribution, per frame the game work (`Engine::RunFrame`) plus its drawing
//    (the draw list built and rendered): wall time `wall_median_ms`, `wall_p99_ms`,
//    `wall_p999_ms`, `wall_max_ms`, `frames_over_16_7ms`, and the same in CPU time of the game
//    thread (`cpu_*`); `slowest_frame_at_s` is the game time of the slowest frame (wall),
//    `slowest_frame_where` a code of what was on screen then (scene × 100: 1 splash, 2 title,
//    3 play; + 50 with an ad card up; + the popup on top's PopupType + 1), and `first_frame_ms`
//    the first frame after start-up, which is not in the distribution (the cold start has its
//    own figure). `stores` counts the writes to the store (each a commit that waits for the
//    disk) and `store_max_ms` is the longest such wait in one frame; `nostore_p999_ms` and
//    `nostore_max_ms` are the wall times of the frames less those waits. The twelve slowest frames
//    by wall time and the twelve by CPU time are listed on stderr at the end, with their waits
//    for the store and what was on screen;
//  - `peak_rss_mb`: the process's high-water resident set (VmHWM) at the end of the iteration;
//  - what happened, so the figures mean what they say: `placements`, `clearings` (a clearing
//    started, one or more lines), `lines`, `booms`, `game_overs` (result popups),
//    `revive_offers`, `revives_coin`, `revives_video`, `revives` (boards revived, from the game's
//    own count), `title_trips` (arrivals at the title from play), `play_arrivals`, `popups`
//    (popups opened, every kind), `interstitials` and `videos` (ad cards shown). A ten-minute
//    stretch without clearings, booms, game overs, revives, a trip to the title or an ad of each
//    kind is reported as an error, not as figures. (The first ten minutes revive with the
//    coins a new player has and then with videos; later ones, the coins spent, with videos.)
//
// Unpaced (the default) the frames follow one another at once. BLOCKYARD_LONGPLAY_PACED=1 runs a
// frame every 1/60 s of the wall clock as a display does (ten minutes then take ten minutes):
// what is kept for a time on the wall clock (the renderer's text lines, 3 s, within their 4 MB)
// is kept for as many frames as in a player's game and the workers of the splash are done
// before the title. Other settings: BLOCKYARD_LONGPLAY_SECONDS=S plays S seconds per iteration;
// BLOCKYARD_LONGPLAY_TRACE=1 prints every game minute the resident set, the renderer's cached
// textures (how many, and their pixels) and the open font faces; BLOCKYARD_LONGPLAY_LOG=1 sends
// the game's log (the bot's lines included) to stderr.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "bench/HeadlessGame.h"
#include "engine/DrawList.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Time.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/sdl/SdlRenderer.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "platform/AdSettings.h"
#include "platform/LocalAdNetwork.h"
#include "services/ads/AdManager.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/PopupType.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/InGameScene.h"

namespace {

using KQ::Scene::SceneType;
using Clock = std::chrono::steady_clock;

constexpr float kDt = KQ::Bench::HeadlessGame::kDt;
double g_stretchSeconds = 600;  // ten minutes of game time per iteration
bool g_trace = false;
bool g_paced = false;

bool EnvOn(const char* name) {
    const char* v = std::getenv(name);
    return v && *v == '1';
}

/// A field of /proc/self/status in kB ("VmHWM:" the peak resident set so far, "VmRSS:" now).
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

/// The value below which the fraction `q` of the sorted values lie (nearest rank).
double Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
    return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

/// The game's store with a stopwatch on its writes (every write is a commit that waits for the
/// disk): their number and their wall time, so a slow frame can be told from a wait for the disk.
class TimedStore : public engine::PrefStore {
  public:
    explicit TimedStore(std::unique_ptr<engine::PrefStore> inner) : inner_(std::move(inner)) {}
    bool HasKey(const std::string& key) override { return inner_->HasKey(key); }
    std::string GetString(const std::string& key, const std::string& def = "NULL") override {
        return inner_->GetString(key, def);
    }
    void SetString(const std::string& key, const std::string& value) override {
        Timed([&] { inner_->SetString(key, value); });
    }
    void SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) override {
        Timed([&] { inner_->SetStrings(entries); });
    }
    void DeleteKey(const std::string& key) override {
        Timed([&] { inner_->DeleteKey(key); });
    }
    void DeleteAll() override {
        Timed([&] { inner_->DeleteAll(); });
    }
    void Save() override {
        Timed([&] { inner_->Save(); });
    }

    int writes = 0;
    double writeMs = 0;  // since the frame loop last took it

  private:
    template <class F>
    void Timed(F&& f) {
        const auto t0 = Clock::now();
        f();
        writeMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        ++writes;
    }
    std::unique_ptr<engine::PrefStore> inner_;
};

/// What was on screen at a frame, as a number for a counter: the scene (1 splash, 2 title,
/// 3 play) times 100, plus 50 when an ad card is up, plus the popup on top (its PopupType + 1,
/// 0 for none).
int Where(const KQ::Bench::HeadlessGame& g) {
    int code = 0;
    switch (g.game.scenes->CurrSceneType()) {
        case SceneType::SplashScene:
            code = 100;
            break;
        case SceneType::TitleScene:
            code = 200;
            break;
        case SceneType::InGameScene:
            code = 300;
            break;
        default:
            break;
    }
    if (auto* ads = KQ::AdManager::Existing(); ads && ads->Network() && ads->Network()->IsShowingFullScreen())
        code += 50;
    const auto& stack = KQ::UI::PopupManager::Instance()->PopupStack();
    if (!stack.empty()) code += static_cast<int>(stack.back()) + 1;
    return code;
}

/// The same in words, for the list of the slowest frames.
std::string WhereText(int code) {
    static const char* const scenes[] = {"no scene", "splash", "title", "play"};
    std::string text = scenes[std::clamp(code / 100, 0, 3)];
    if (code % 100 >= 50) text += ", an ad card";
    if (const int popup = code % 50; popup > 0)
        text += ", " + std::string(KQ::UI::PopupTypeName(static_cast<KQ::UI::PopupType>(popup - 1)));
    return text;
}

class LongPlay {
  public:
    bool Build() {
        const bool ok = g.Build("blockyard-longplay", [this](engine::Node& ui) {
            std::unique_ptr<KQ::Platform::AdNetwork> net;
            auto settings = KQ::Platform::AdSettings::Load(KQ::Platform::AdSettings::DefaultFile(), g.error);
            if (settings) net = std::make_unique<KQ::Platform::LocalAdNetwork>(ui, std::move(*settings));
            return net;
        });
        if (!ok) return false;
        // the same file, now through the stopwatch (the records are read already)
        auto timed =
            std::make_unique<TimedStore>(std::make_unique<engine::SqlitePrefStore>(g.dir / "prefs.sqlite3"));
        store = timed.get();
        engine::PrefStore::Install(std::move(timed));
        auto* play = g.game.play;
        KQ::Main::AutoPlayer::Settings pace = KQ::Main::AutoPlayer::HeadlessPace(kDt);
        pace.playScene = [play] { return play; };
        pace.reviveByVideo = true;
        pace.homeEveryGames = 3;
        pace.carelessEvery = 4;
        bot = engine::Engine::Get().Root().AddChild<KQ::Main::AutoPlayer>(std::move(pace));
        g.game.scenes->ChangeScene(SceneType::SplashScene);
        bot->Start();
        return true;
    }

    struct Events {
        int clearings = 0, lines = 0, gameOvers = 0, reviveOffers = 0, titleTrips = 0, playArrivals = 0,
            popups = 0, interstitials = 0, videos = 0;
    };

    /// Ten minutes of play; every frame's wall and CPU time in `wall` and `cpu`.
    void Stretch(std::vector<double>& wall, std::vector<double>& cpu, std::vector<double>& noStore,
                 Events& ev) {
        auto& eng = engine::Engine::Get();
        auto* popups = KQ::UI::PopupManager::Instance();
        const double end = engine::Time::ElapsedTime() + g_stretchSeconds - kDt / 2;
        while (engine::Time::ElapsedTime() < end) {
            const auto t0 = Clock::now();
            const double c0 = KQ::Bench::ThreadCpuMs();
            eng.RunFrame(kDt);
            engine::DrawList list;
            eng.BuildDrawList(list);
            g.renderer->Render(list);
            const double c1 = KQ::Bench::ThreadCpuMs();
            const auto t1 = Clock::now();
            const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
            const double storeMs = store->writeMs;
            store->writeMs = 0;
            storeMaxMs = std::max(storeMaxMs, storeMs);
            if (!firstFrameDone_) {
                firstFrameDone_ = true;
                firstFrameMs = ms;
            } else {
                wall.push_back(ms);
                noStore.push_back(ms - storeMs);
                cpu.push_back(c1 - c0);
                if (ms > slowestMs) {
                    slowestMs = ms;
                    slowestAt = engine::Time::ElapsedTime();
                    slowestWhere = Where(g);
                }
                const Slow f{ms, c1 - c0, storeMs, engine::Time::ElapsedTime(), Where(g)};
                Keep(slowest, f, &Slow::wallMs);
                Keep(slowestCpu, f, &Slow::cpuMs);
            }
            if (g_paced) {
                // a frame every 1/60 s of the wall clock, as a display paces it
                next_ = std::max(next_ + std::chrono::microseconds(16667), t1);
                std::this_thread::sleep_until(next_);
            }
            Observe(*popups, ev);
            if (g_trace && ++traceFrames_ % 3600 == 0) {
                const auto& raster = g.renderer->Rasteriser();
                std::fprintf(stderr,
                             "longplay: %.0f s rss %ld kB, textures: %zu sprites (%zu kB), %zu texts (%zu "
                             "kB), %zu faces\n",
                             engine::Time::ElapsedTime(), StatusKb("VmRSS:"), raster.CachedSpriteTextures(),
                             raster.CachedSpriteBytes() >> 10, raster.CachedTextTextures(),
                             raster.CachedTextBytes() >> 10, engine::sdl::SdlFonts::Get().OpenFaces());
            }
        }
    }

    KQ::Bench::HeadlessGame g;
    KQ::Main::AutoPlayer* bot = nullptr;
    TimedStore* store = nullptr;
    double storeMaxMs = 0;  // the longest wait for the store in one frame
    double firstFrameMs = 0, slowestMs = 0, slowestAt = 0;
    int slowestWhere = 0;

    struct Slow {
        double wallMs, cpuMs, storeMs, at;
        int where;
    };
    /// The slowest frames seen, slowest first: by wall time, by CPU time.
    std::vector<Slow> slowest, slowestCpu;

  private:
    /// Keeps `f` among the twelve slowest of `list` by `key`.
    static void Keep(std::vector<Slow>& list, const Slow& f, double Slow::*key) {
        constexpr size_t kKept = 12;
        if (list.size() == kKept && f.*key <= list.back().*key) return;
        list.insert(std::upper_bound(list.begin(), list.end(), f,
                                     [key](const Slow& a, const Slow& b) { return a.*key > b.*key; }),
                    f);
        if (list.size() > kKept) list.pop_back();
    }

    /// Counts what changed since the frame before.
    void Observe(const KQ::UI::PopupManager& popups, Events& ev) {
        const SceneType scene = g.game.scenes->CurrSceneType();
        if (scene != lastScene_) {
            if (scene == SceneType::TitleScene && lastScene_ == SceneType::InGameScene) ++ev.titleTrips;
            if (scene == SceneType::InGameScene) ++ev.playArrivals;
            lastScene_ = scene;
        }
        const auto& stack = popups.PopupStack();
        for (auto type : stack)
            if (std::find(lastStack_.begin(), lastStack_.end(), type) == lastStack_.end()) {
                ++ev.popups;
                if (type == KQ::UI::PopupType::GameOverPopup) ++ev.gameOvers;
                if (type == KQ::UI::PopupType::GameOverAdPopup) ++ev.reviveOffers;
            }
        lastStack_ = stack;
        auto* ads = KQ::AdManager::Existing();
        const bool card = ads && ads->Network() && ads->Network()->IsShowingFullScreen();
        if (card && !lastCard_) ++(ads->isRewardVideoShown ? ev.videos : ev.interstitials);
        lastCard_ = card;
        auto* controller = KQ::Logic::InGameController::Existing();
        const bool clearing = controller && controller->isLineClearAnimating;
        if (clearing && !lastClearing_) ++ev.clearings;
        lastClearing_ = clearing;
        const int lines = KQ::Logic::InGameData::Instance()->BreakLineCount();
        if (lines > lastLines_) ev.lines += lines - lastLines_;
        lastLines_ = lines;
    }

    bool firstFrameDone_ = false;
    Clock::time_point next_ = Clock::now();
    long traceFrames_ = 0;
    SceneType lastScene_ = SceneType::None;
    std::vector<KQ::UI::PopupType> lastStack_;
    bool lastCard_ = false, lastClearing_ = false;
    int lastLines_ = 0;
};

LongPlay* g_play = nullptr;

void BM_TenMinutesOfPlay(benchmark::State& state) {
    auto* sound = KQ::SoundManager::Instance();
    auto* bot = g_play->bot;
    std::vector<double> wall, cpu, noStore;
    LongPlay::Events ev;
    const int booms0 = sound->PlayCount(KQ::EffectSound::Boom_2);
    const int revives0 = sound->PlayCount(KQ::EffectSound::ReviveBoard);
    const auto bot0 = bot->Done();
    const int placements0 = bot->Placements();
    const int writes0 = g_play->store->writes;
    g_play->storeMaxMs = 0;
    for (auto _ : state) {
        wall.reserve(40000);
        cpu.reserve(40000);
        noStore.reserve(40000);
        g_play->Stretch(wall, cpu, noStore, ev);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::sort(noStore.begin(), noStore.end());
    auto& c = state.counters;
    c["frames"] = static_cast<double>(wall.size());
    c["wall_median_ms"] = Quantile(wall, 0.5);
    c["wall_p99_ms"] = Quantile(wall, 0.99);
    c["wall_p999_ms"] = Quantile(wall, 0.999);
    c["wall_max_ms"] = wall.empty() ? 0 : wall.back();
    c["cpu_median_ms"] = Quantile(cpu, 0.5);
    c["cpu_p99_ms"] = Quantile(cpu, 0.99);
    c["cpu_p999_ms"] = Quantile(cpu, 0.999);
    c["cpu_max_ms"] = cpu.empty() ? 0 : cpu.back();
    c["nostore_p999_ms"] = Quantile(noStore, 0.999);
    c["nostore_max_ms"] = noStore.empty() ? 0 : noStore.back();
    c["frames_over_16_7ms"] =
        static_cast<double>(wall.end() - std::upper_bound(wall.begin(), wall.end(), 1000.0 / 60));
    c["slowest_frame_at_s"] = g_play->slowestAt;
    c["slowest_frame_where"] = g_play->slowestWhere;
    c["first_frame_ms"] = g_play->firstFrameMs;
    c["stores"] = g_play->store->writes - writes0;
    c["store_max_ms"] = g_play->storeMaxMs;
    c["peak_rss_mb"] = static_cast<double>(StatusKb("VmHWM:")) / 1024.0;
    const auto bot1 = bot->Done();
    c["placements"] = bot->Placements() - placements0;
    c["clearings"] = ev.clearings;
    c["lines"] = ev.lines;
    c["booms"] = sound->PlayCount(KQ::EffectSound::Boom_2) - booms0;
    c["game_overs"] = ev.gameOvers;
    c["revive_offers"] = ev.reviveOffers;
    c["revives_coin"] = bot1.coinRevives - bot0.coinRevives;
    c["revives_video"] = bot1.videoRevives - bot0.videoRevives;
    c["revives"] = sound->PlayCount(KQ::EffectSound::ReviveBoard) - revives0;
    c["title_trips"] = ev.titleTrips;
    c["play_arrivals"] = ev.playArrivals;
    c["popups"] = ev.popups;
    c["interstitials"] = ev.interstitials;
    c["videos"] = ev.videos;
    // the figures stand for a stretch that had every kind of moment in it
    if (g_stretchSeconds >= 600) {
        std::string missing;
        for (const char* name :
             {"clearings", "booms", "game_overs", "revives", "title_trips", "interstitials", "videos"})
            if (c[name].value <= 0) missing += std::string(missing.empty() ? "" : ", ") + name;
        if (c["revives"].value != c["revives_coin"].value + c["revives_video"].value)
            missing += std::string(missing.empty() ? "" : ", ") + "a revive for each one taken";
        if (!missing.empty()) state.SkipWithError(("the stretch had none of: " + missing).c_str());
    }
}
BENCHMARK(BM_TenMinutesOfPlay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(EnvOn("BLOCKYARD_LONGPLAY_LOG"));
    g_trace = EnvOn("BLOCKYARD_LONGPLAY_TRACE");
    g_paced = EnvOn("BLOCKYARD_LONGPLAY_PACED");
    if (const char* s = std::getenv("BLOCKYARD_LONGPLAY_SECONDS")) g_stretchSeconds = std::atof(s);
    LongPlay play;
    if (!play.Build()) {
        std::fprintf(stderr, "LongPlayBench: %s\n", play.g.error.c_str());
        return 1;
    }
    g_play = &play;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto* list : {&play.slowest, &play.slowestCpu})
        for (const auto& f : *list)
            std::fprintf(
                stderr,
                "longplay: slowest by %s: at %.2f s: wall %.2f ms, cpu %.2f ms, storing %.2f ms (%s)\n",
                list == &play.slowest ? "wall" : "cpu", f.at, f.wallMs, f.cpuMs, f.storeMs,
                WhereText(f.where).c_str());
    return 0;
}
