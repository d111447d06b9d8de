#pragma once
// Plays a script of input commands through the real input path, one command after the other,
// frame by frame. Scripts are how tests, benchmarks and people reproduce a run.
//
// Coordinates are layout units of the 1080 × 1920 reference canvas, origin top-left, y down.
// Engine-level commands are built in; the game registers its own (RegisterCommand).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace engine {
class Button;
class ScrollView;
}  // namespace engine
namespace KQ::Scene {
class InGameScene;
}

namespace KQ::Main {

class ScriptRunner : public engine::Node {
  public:
    struct Line {
        int number = 0;
        std::string command;
        std::vector<std::string> args;
        float Num(size_t i) const;
        int Int(size_t i) const;
    };

    /// What the runner needs from the program around it.
    struct Context {
        std::function<engine::Vec2(engine::Vec2)> toWindow;  // script point → window pixels
        std::function<bool(const std::string&)> screenshot;
        std::function<bool(const std::string&)> dump;
        std::function<void()> quit;
        /// The play screen while it exists (nullptr otherwise); the game's commands act on it.
        std::function<KQ::Scene::InGameScene*()> playScene;
    };

    /// A command's body; it runs as a child routine of the runner.
    using Handler = engine::Routine (*)(ScriptRunner* runner, Line line);

    /// One argument of a command: its kind ('n' number, 'i' whole number, 's' text) and, for a
    /// number, the domain it must lie in (both ends included).
    struct Arg {
        char kind = 's';
        double min = 0;
        double max = 0;
    };
    static Arg Text() { return {'s', 0, 0}; }
    static Arg Number(double min, double max) { return {'n', min, max}; }
    static Arg Whole(double min, double max) { return {'i', min, max}; }

    static void RegisterCommand(const std::string& name, std::vector<Arg> args, Handler h);
    /// The same with one letter per argument ('n', 'i', 's'); a number then takes any value its
    /// kind can hold (a whole number in 32 bits, a number finite in single precision).
    static void RegisterCommand(const std::string& name, const std::string& argKinds, Handler h);

    /// The most one `background` line moves the local clock on (ten years), and the margin the
    /// script's `background` lines together leave before the clock's last moment (a year of the
    /// run's own time).
    static constexpr double kMaxBackgroundSeconds = 10 * 365.25 * 86400;
    static constexpr double kClockMarginSeconds = 366 * 86400.0;

    explicit ScriptRunner(Context ctx);

    /// Reads and checks the whole script. On an error returns false with one line naming the
    /// script line and what is wrong.
    bool Load(const std::string& file, std::string& error);
    bool LoadText(const std::string& text, const std::string& origin, std::string& error);

    void Start();
    /// True once every command has run (not after a failure).
    bool Finished() const { return finished_; }
    /// Set when a command failed while running (e.g. no button of that name).
    const std::string& RuntimeError() const { return runtimeError_; }
    void Fail(const Line& line, const std::string& what);

    const Context& Ctx() const { return ctx_; }
    engine::Vec2 ToWindow(float x, float y) const;

    /// The topmost button named `name` under `root` that a player could press now (active and
    /// interactable), or nullptr. A screen button answers to its own name too.
    static engine::Button* FindButton(engine::Node& root, const std::string& name);
    /// The topmost active scroll view named `name` under `root`, or nullptr.
    static engine::ScrollView* FindScrollView(engine::Node& root, const std::string& name);
    /// The centre of a button in window pixels.
    static engine::Vec2 ButtonCentre(const engine::Button& b);

    // Input helpers for command bodies (window pixels).
    static engine::Routine Tap(engine::Vec2 p);
    static engine::Routine Drag(engine::Vec2 from, engine::Vec2 to, float seconds);

  private:
    struct Command {
        std::vector<Arg> args;
        Handler handler;
    };
    static std::map<std::string, Command>& Registry();
    static void RegisterBuiltIns();
    engine::Routine Run();

    Context ctx_;
    std::vector<Line> lines_;
    bool finished_ = false;
    std::string runtimeError_;
};

}  // namespace KQ::Main
