// A new player's first game: from the press of the title's play button, through the change to
// the play screen, to the first-game lesson's first step (the finger taps the first tray slot)
// and one second beyond, so that the first frames of the finger, its ripple and the turn arrow
// are in. The lesson is then played through the pointer as a player plays it (two turns, two
// drops), and the frames of the explanation popup, the start banner and the real game's start
// (until the tray takes a press) are timed as well.
//
// The game is wired as start-up wires it, on a real SQLite store in a fresh temporary folder (a
// new player: the first-game lesson is ahead; the collection's own lesson on the title is taken
// as played, as it holds the title for seconds and is not what is timed). Every frame is one
// engine frame at 60 Hz plus its drawing by the software renderer at 540 × 960, timed on the
// wall clock and in the thread's CPU time.
//
// Reported per phase (`start_*`: press to the first step and a second more; `play_*`: the
// lesson's turns and drops; `explain_*`: the explanation popup, the banner and the start of
// play): the heaviest frame (`max_wall_ms`, `max_cpu_ms`; `heaviest_draw_cpu_ms` is the drawing
// in it), the frames over 16.7 ms of wall time (`over_16_7ms`), the median frame
// (`median_wall_ms`) and the number of frames. `cold_*` is the first lesson in the process (it
// builds the lesson's view and its drawn art for the first time and opens the popup for the first
// time), with `heaviest_frame` the place of its heaviest frame in the phase and
// `first_step_frame` the start's frame in which the first step began; the rest are the medians
// over the later lessons (a new player again, back on the title), `worst_*` the heaviest frame of
// all of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/HeadlessGame.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "logic/GameBoard.h"
#include "logic/InGameController.h"
#include "logic/Shape.h"
#include "logic/ShapeGenerator.h"
#include "save/GameDataManager2.h"
#include "save/GameSituation.h"
#include "sdb/GameSetting.h"
#include "sdb/SdbInstance.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/PopupType.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/InGameScene.h"
#include "ui/scene/TitleScene.h"
#include "ui/tutorial/TutorialController.h"
#include "ui/tutorial/TutorialPopup.h"

namespace {

using KQ::Logic::IntVec2;
using KQ::Scene::SceneType;
using KQ::Tutorial::TutorialController;

constexpr int kMaxFrames = KQ::Bench::HeadlessGame::kMaxFrames;
constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr int kFramesAfterFirstStep = 60;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct FrameTime {
    double wallMs = 0, cpuMs = 0, drawCpuMs = 0;
};

/// The frames of one phase of a lesson.
struct Phase {
    std::vector<FrameTime> frames;

    void Add(const FrameTime& t) { frames.push_back(t); }
    double MaxWall() const {
        return Fold([](const FrameTime& t) { return t.wallMs; });
    }
    double MaxCpu() const {
        return Fold([](const FrameTime& t) { return t.cpuMs; });
    }
    int Over() const {
        return static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                              [](const FrameTime& t) { return t.wallMs > kFrameBudgetMs; }));
    }
    double MedianWall() const {
        std::vector<double> w;
        for (const FrameTime& t : frames) w.push_back(t.wallMs);
        return Median(w);
    }
    /// The CPU time of the heaviest frame's drawing (the rest of it is the game's work).
    double HeaviestDrawCpu() const {
        const int k = Heaviest();
        return k < 0 ? 0 : frames[static_cast<size_t>(k)].drawCpuMs;
    }
    int Heaviest() const {
        auto it = std::max_element(frames.begin(), frames.end(), [](const FrameTime& a, const FrameTime& b) {
            return a.wallMs < b.wallMs;
        });
        return it == frames.end() ? -1 : static_cast<int>(it - frames.begin());
    }

  private:
    template <class F>
    double Fold(F f) const {
        double m = 0;
        for (const FrameTime& t : frames) m = std::max(m, f(t));
        return m;
    }
};

struct Lesson {
    Phase start, play, explain;
    int firstStepFrame = 0;  // the start's frame after which the first step ran
};

struct Game : KQ::Bench::HeadlessGame {
    KQ::Scene::TitleScene* title = nullptr;
    KQ::Scene::InGameScene* scene = nullptr;
    KQ::Scene::GameSceneManager* scenes = nullptr;
    KQ::Tutorial::TutorialPopup* popup = nullptr;

    bool Build() {
        if (!HeadlessGame::Build("blockyard-lessonbench")) return false;
        title = game.title;
        scene = game.play;
        scenes = game.scenes;
        popup = dynamic_cast<KQ::Tutorial::TutorialPopup*>(
            KQ::UI::PopupManager::Instance()->GetPopup(KQ::UI::PopupType::TutorialPopup));
        if (!popup) {
            error = "no explanation popup registered";
            return false;
        }
        const auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
        if (!user.isFirstTutorial || !user.isFirstTutorial->val) {
            error = "a fresh store is not a new player's";
            return false;
        }
        // the collection's own lesson on the title (its popups hold the title for seconds, and
        // close only when played) is behind them: what is timed starts at the play button
        KQ::GameDataManager2::Instance()->userInfo_Cache.isPlayedCollectionTuto = KQ::MakeSave(true);
        scenes->ChangeScene(SceneType::TitleScene);
        return ToTitle();
    }

    TutorialController* View() const {
        return dynamic_cast<TutorialController*>(scene->ingameController->TutorialView());
    }
    int Step() const { return View() ? View()->Step() : -1; }

    FrameTime TimedFrame() {
        using Clock = std::chrono::steady_clock;
        FrameTime t;
        const double c0 = KQ::Bench::ThreadCpuMs();
        const auto w0 = Clock::now();
        t.drawCpuMs = Frame();
        t.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - w0).count();
        t.cpuMs = KQ::Bench::ThreadCpuMs() - c0;
        return t;
    }
    void Frames(int n, Phase& into) {
        for (int i = 0; i < n; ++i) into.Add(TimedFrame());
    }
    template <class Pred>
    bool Until(Pred done, Phase& into, const char* what) {
        for (int f = 0; f < kMaxFrames; ++f) {
            if (done()) return true;
            into.Add(TimedFrame());
        }
        error = std::string("the lesson got stuck: ") + what + " (step " + std::to_string(Step()) + ")";
        return false;
    }

    /// A press and a release on the same frame, as a quick tap.
    void Tap(engine::Vec2 p, Phase& into) {
        engine::Input::QueuePointer(engine::Input::RawKind::Down, p);
        engine::Input::QueuePointer(engine::Input::RawKind::Up, p);
        into.Add(TimedFrame());
    }

    bool TapSlot(int slot, Phase& into) {
        KQ::Logic::Shape* s = scene->ShapeInSlot(slot);
        if (!s) {
            error = "no piece in slot " + std::to_string(slot);
            return false;
        }
        const engine::Vec3 p = s->Position();
        Tap({p.x, p.y}, into);
        return true;
    }

    /// Presses the piece in `slot`, moves it over twelve frames so that its grid's top-left
    /// block is over `cell` (the piece rides above the finger), and lets go.
    bool DragSlotTo(int slot, IntVec2 cell, Phase& into) {
        KQ::Logic::Shape* s = scene->ShapeInSlot(slot);
        if (!s) {
            error = "no piece in slot " + std::to_string(slot);
            return false;
        }
        auto* board = scene->Board();
        const int w = s->GridWidth(), h = s->GridHeight();
        const engine::Vec2 a = board->GetBoardLocalPosByPos(cell);
        const engine::Vec2 b = board->GetBoardLocalPosByPos({cell.x + w - 1, cell.y + h - 1});
        engine::Vec2 centre{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        if (w % 2 == 0) centre.x -= 1;
        if (h % 2 == 0) centre.y += 1;
        const engine::Vec2 target = board->TransformPoint(centre);
        const engine::Vec3 start = s->Position();
        engine::Input::QueuePointer(engine::Input::RawKind::Down, {start.x, start.y});
        Frames(1, into);
        const engine::Vec2 o = s->Parent()->TransformPoint({0, 0});
        const engine::Vec2 up = s->Parent()->TransformPoint({0, s->fingerShowHeight});
        const engine::Vec2 finger{target.x - (up.x - o.x), target.y - (up.y - o.y)};
        for (int i = 1; i <= 12; ++i) {
            engine::Input::QueuePointer(engine::Input::RawKind::Move,
                                        engine::Lerp({start.x, start.y}, finger, static_cast<float>(i) / 12));
            Frames(1, into);
        }
        Frames(2, into);
        engine::Input::QueuePointer(engine::Input::RawKind::Up, finger);
        Frames(3, into);
        return true;
    }

    /// From the title: the play button tapped, the lesson started and played through to the
    /// real game's first playable frame, every frame timed.
    bool PlayLesson(Lesson& lesson) {
        lesson = {};
        // the press, the change to the play screen, the lesson to its first step
        auto* b = title->playButton->button;
        const engine::RectF rc = b->LocalRect();
        const engine::Vec2 centre = b->TransformPoint({rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f});
        engine::Input::QueuePointer(engine::Input::RawKind::Down, centre);
        Frames(1, lesson.start);
        engine::Input::QueuePointer(engine::Input::RawKind::Up, centre);
        Frames(1, lesson.start);
        if (!scenes->isTransition) {
            error = "the tap did not press the play button";
            return false;
        }
        if (!Until([this] { return Step() == 2; }, lesson.start, "its first step did not come")) return false;
        lesson.firstStepFrame = static_cast<int>(lesson.start.frames.size()) - 1;
        if (!View()->tutoFinger->IsTapping()) {
            error = "the finger does not tap at the first step";
            return false;
        }
        Frames(kFramesAfterFirstStep, lesson.start);

        // two turns of the first piece, its drop on the rows, the square on the columns
        if (!Until([this] { return !scene->Generator()->IsShowingAnimation(); }, lesson.play,
                   "the tray did not come to rest"))
            return false;
        for (int k = 0; k < 2; ++k) {
            if (!TapSlot(0, lesson.play)) return false;
            Frames(24, lesson.play);
        }
        if (Step() != 3) {
            error = "two turns did not release the piece";
            return false;
        }
        if (!DragSlotTo(0, {7, 4}, lesson.play)) return false;
        if (!Until([this] { return Step() == 6; }, lesson.play, "the first drop was not taken")) return false;
        if (!DragSlotTo(1, {3, 4}, lesson.play)) return false;

        // the frame that opens the explanation belongs to it
        for (int f = 0; f < kMaxFrames && Step() != 7; ++f) {
            const FrameTime t = TimedFrame();
            (Step() == 7 ? lesson.explain : lesson.play).Add(t);
        }
        if (Step() != 7) {
            error = "the second drop was not taken";
            return false;
        }
        // the explanation's two pages, each turned by a tap; the banner; the real game
        if (!Until([this] { return popup->isShown(); }, lesson.explain, "the explanation did not open"))
            return false;
        Tap(popup->tapButton->TransformPoint({0, 0}), lesson.explain);
        Frames(2, lesson.explain);
        if (Step() != 8) {
            error = "the tap did not turn the explanation's page";
            return false;
        }
        Tap(popup->tapButton->TransformPoint({0, 0}), lesson.explain);
        if (!Until([this] { return !scene->ingameController->IsTutorialRunning(); }, lesson.explain,
                   "the lesson did not end"))
            return false;
        if (!Until([this] { return scene->IsPlaying(); }, lesson.explain, "the real game did not start"))
            return false;
        if (scene->Generator()->shapeList.size() != 3) {
            error = "the real game's tray does not hold three pieces";
            return false;
        }
        return true;
    }

    /// A later lesson: back on the title as a new player with a fresh stored game.
    bool Again() {
        KQ::GameDataManager2::Instance()->userInfo_Cache.isFirstTutorial->val = true;
        const auto* setting = KQ::Sdb::SdbInstance<KQ::Sdb::GameSetting>::Get();
        KQ::GameDataManager2::Instance()->SaveDataToJson(
            KQ::DataType::GameSituation, KQ::GameSituation::MakeDefault(setting->changeCount));
        return ToTitle();
    }
};

Game* g_game = nullptr;
Lesson g_cold;

void PutPhase(benchmark::State& state, const std::string& name, const Phase& p) {
    state.counters[name + "_max_wall_ms"] = p.MaxWall();
    state.counters[name + "_max_cpu_ms"] = p.MaxCpu();
    state.counters[name + "_over_16_7ms"] = p.Over();
    state.counters[name + "_median_wall_ms"] = p.MedianWall();
    state.counters[name + "_frames"] = static_cast<double>(p.frames.size());
    state.counters[name + "_heaviest_frame"] = p.Heaviest();
    state.counters[name + "_heaviest_draw_cpu_ms"] = p.HeaviestDrawCpu();
}

void PutPhases(benchmark::State& state, const std::string& name, const std::vector<Phase>& runs) {
    std::vector<double> maxWall, maxCpu, over, median, frames, draw;
    for (const Phase& p : runs) {
        draw.push_back(p.HeaviestDrawCpu());
        maxWall.push_back(p.MaxWall());
        maxCpu.push_back(p.MaxCpu());
        over.push_back(p.Over());
        median.push_back(p.MedianWall());
        frames.push_back(static_cast<double>(p.frames.size()));
    }
    state.counters[name + "_max_wall_ms"] = Median(maxWall);
    state.counters[name + "_max_cpu_ms"] = Median(maxCpu);
    state.counters[name + "_over_16_7ms"] = Median(over);
    state.counters[name + "_median_wall_ms"] = Median(median);
    state.counters[name + "_frames"] = Median(frames);
    state.counters[name + "_heaviest_draw_cpu_ms"] = Median(draw);
    state.counters["worst_" + name + "_max_wall_ms"] = *std::max_element(maxWall.begin(), maxWall.end());
}

void BM_FirstGameLesson(benchmark::State& state) {
    std::vector<Phase> start, play, explain;
    for (auto _ : state) {
        state.PauseTiming();
        if (!g_game->Again()) {
            state.SkipWithError(g_game->error.c_str());
            return;
        }
        state.ResumeTiming();
        Lesson l;
        if (!g_game->PlayLesson(l)) {
            state.SkipWithError(g_game->error.c_str());
            return;
        }
        start.push_back(l.start);
        play.push_back(l.play);
        explain.push_back(l.explain);
    }
    PutPhases(state, "start", start);
    PutPhases(state, "play", play);
    PutPhases(state, "explain", explain);
    state.counters["first_step_frame"] = g_cold.firstStepFrame;
    PutPhase(state, "cold_start", g_cold.start);
    PutPhase(state, "cold_play", g_cold.play);
    PutPhase(state, "cold_explain", g_cold.explain);
}
BENCHMARK(BM_FirstGameLesson)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetEnabled(false);
    Game game;
    if (!game.Build() || !game.PlayLesson(g_cold)) {
        std::fprintf(stderr, "LessonStartBench: %s\n", game.error.c_str());
        return 1;
    }
    g_game = &game;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
