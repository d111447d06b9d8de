#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/Button.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ParticleEmitter.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/Time.h"

namespace KQ::Main {

using engine::Routine;
using engine::Vec2;

namespace {

// An argument read as a number: nothing when it is not one of its kind; a number too large for
// any domain reads as infinity of its sign, so that the domain check names it.
std::optional<double> ReadNumber(const std::string& s, bool whole) {
    const char* end = s.data() + s.size();
    const double huge = s.starts_with('-') ? -HUGE_VAL : HUGE_VAL;
    if (whole) {
        long long v = 0;
        auto [p, ec] = std::from_chars(s.data(), end, v);
        if (p != end) return std::nullopt;
        if (ec == std::errc::result_out_of_range) return huge;
        return ec == std::errc() ? std::optional<double>(static_cast<double>(v)) : std::nullopt;
    }
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), end, v);
    if (p != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return std::fabs(v) < 1 ? 0.0 : huge;
    if (ec != std::errc() || std::isnan(v)) return std::nullopt;
    return v;
}

// A domain end as a script writes it ("100000", "0.5", "-10000").
std::string Show(double v) {
    std::ostringstream out;
    out << std::setprecision(12) << v;
    return out.str();
}

// Handlers take their Line by value: the copy lives in the coroutine frame, so the arguments stay
// valid across every suspension.
Routine CmdWait(ScriptRunner*, ScriptRunner::Line l) {
    co_await engine::Seconds{l.Num(0)};
}

Routine CmdFrames(ScriptRunner*, ScriptRunner::Line l) {
    for (int i = 0; i < l.Int(0); ++i) co_await engine::NextFrame{};
}

Routine CmdTap(ScriptRunner* r, ScriptRunner::Line l) {
    co_await ScriptRunner::Tap(r->ToWindow(l.Num(0), l.Num(1)));
}

Routine CmdDrag(ScriptRunner* r, ScriptRunner::Line l) {
    co_await ScriptRunner::Drag(r->ToWindow(l.Num(0), l.Num(1)), r->ToWindow(l.Num(2), l.Num(3)), l.Num(4));
}

// The button is looked up when the command runs, not at load time, so a script can press one that
// an earlier command brought up.
Routine CmdPress(ScriptRunner* r, ScriptRunner::Line l) {
    engine::Button* b = ScriptRunner::FindButton(engine::Engine::Get().Root(), l.args[0]);
    if (!b || !b->ActiveInHierarchy()) {
        r->Fail(l, "no active button named \"" + l.args[0] + "\"");
        co_return;
    }
    co_await ScriptRunner::Tap(ScriptRunner::ButtonCentre(*b));
}

// Drags the scroll view from its centre: the finger moves up by DY layout units (down for a
// negative DY) over a few frames, lets go, and the command waits until the content is at rest.
Routine CmdScroll(ScriptRunner* r, ScriptRunner::Line l) {
    engine::ScrollView* view = ScriptRunner::FindScrollView(engine::Engine::Get().Root(), l.args[0]);
    if (!view) {
        r->Fail(l, "no active scroll view named \"" + l.args[0] + "\"");
        co_return;
    }
    const engine::RectF rc = view->LocalRect();
    // The rect's corner plus half its size gives the middle wherever the pivot lies. The end point
    // below is a difference of two mapped points, which cancels the window offset and leaves just
    // the scale: with an identity mapping and DY = 100 it is (0,0) - (0,100), 100 pixels up.
    const Vec2 from = view->TransformPoint({rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f});
    // DY in layout units, measured as the script measures y (down), turned into window pixels
    const Vec2 to = from + (r->ToWindow(0, 0) - r->ToWindow(0, l.Num(1)));
    constexpr int kMoveFrames = 8;
    engine::Input::QueuePointer(engine::Input::RawKind::Down, from);
    co_await engine::NextFrame{};
    // Counting from 1 puts the first move at 1/8 of the way and the last one exactly on the end
    // point, where the release follows.
    for (int i = 1; i <= kMoveFrames; ++i) {
        engine::Input::QueuePointer(engine::Input::RawKind::Move,
                                    engine::Lerp(from, to, static_cast<float>(i) / kMoveFrames));
        co_await engine::NextFrame{};
    }
    engine::Input::QueuePointer(engine::Input::RawKind::Up, to);
    co_await engine::NextFrame{};
    // at rest: no coasting and the content still for two frames (an elastic edge settles too);
    // a view that goes away meanwhile ends the wait
    engine::Node* content = view->Content();
    Vec2 last = content->AnchoredPosition();
    int still = 0;
    // Two resting frames in a row are required, as any movement sets the count back to 0. The
    // limit of 600 frames keeps a view that never settles from blocking the script.
    for (int f = 0; f < 600 && still < 2; ++f) {
        co_await engine::NextFrame{};
        // This lookup has to come before content and view are used again: both pointers were taken
        // before the frame was yielded, and the nodes may be gone by now.
        if (!ScriptRunner::FindScrollView(engine::Engine::Get().Root(), l.args[0])) co_return;
        const Vec2 now = content->AnchoredPosition();
        const Vec2 v = view->Velocity();
        still = (now == last && v.x == 0 && v.y == 0) ? still + 1 : 0;
        last = now;
    }
}

// Waits one and a half fixed steps of elapsed time, so that a step boundary falls inside the wait
// whatever the current phase: with a step of 0.02 s it waits at least 0.03 s. The frame after that
// gives the reaction time to show before the next command.
Routine CmdBack(ScriptRunner*, ScriptRunner::Line) {
    engine::Input::QueueBackKey();
    // the key is read once per fixed step; make sure one has run
    double until = engine::Time::ElapsedTime() + engine::Time::FixedDeltaTime() * 1.5;
    while (engine::Time::ElapsedTime() < until) co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

Routine CmdBackground(ScriptRunner*, ScriptRunner::Line l) {
    engine::Engine::Get().NotifyPause(true);
    co_await engine::NextFrame{};
    // The clock jumps between pause and resume, so code that reads it on resume sees the time
    // spent away. The script itself does not wait that long.
    engine::Clock::Advance(l.Num(0));
    engine::Engine::Get().NotifyPause(false);
    co_await engine::NextFrame{};
}

// Looks only: a spray of particles at (X, Y) for S seconds (none for S <= 0) while the script
// goes on, so that a run can show that effects never change what is dealt.
Routine CmdParticles(ScriptRunner* r, ScriptRunner::Line l) {
    if (l.Num(2) <= 0) co_return;
    // The emitter is a child of the runner, and nothing is awaited after Play, so the next command
    // starts while particles are still being emitted.
    auto* fx = r->AddChild<engine::ParticleEmitter>("ScriptParticles");
    const Vec2 at = r->ToWindow(l.Num(0), l.Num(1));
    fx->SetPosition({at.x, at.y, 0});
    fx->ratePerSecond = 120;
    fx->duration = l.Num(2);
    fx->Play();
}

Routine CmdScreenshot(ScriptRunner* r, ScriptRunner::Line l) {
    // An unset callback counts as a failure too, which stops a script that relies on a file being
    // written.
    if (!r->Ctx().screenshot || !r->Ctx().screenshot(l.args[0]))
        r->Fail(l, "could not write \"" + l.args[0] + "\"");
    co_return;
}

Routine CmdDump(ScriptRunner* r, ScriptRunner::Line l) {
    if (!r->Ctx().dump || !r->Ctx().dump(l.args[0])) r->Fail(l, "could not write \"" + l.args[0] + "\"");
    co_return;
}

// Without a quit callback this does nothing and is no error. The command returns at once, so lines
// after it can still start until the program acts on the request.
Routine CmdQuit(ScriptRunner* r, ScriptRunner::Line) {
    if (r->Ctx().quit) r->Ctx().quit();
    co_return;
}

}  // namespace

// The check has held every number to its command's domain already.
float ScriptRunner::Line::Num(size_t i) const {
    return static_cast<float>(ReadNumber(args.at(i), false).value_or(0));
}
int ScriptRunner::Line::Int(size_t i) const {
    return static_cast<int>(ReadNumber(args.at(i), true).value_or(0));
}

// A local static is built on first use, so commands can be registered before any runner exists,
// whatever the order of static initialisation.
std::map<std::string, ScriptRunner::Command>& ScriptRunner::Registry() {
    static std::map<std::string, Command> registry;
    return registry;
}

void ScriptRunner::RegisterCommand(const std::string& name, std::vector<Arg> args, Handler h) {
    Registry()[name] = Command{std::move(args), h};
}

void ScriptRunner::RegisterCommand(const std::string& name, const std::string& argKinds, Handler h) {
    std::vector<Arg> args;
    for (const char k : argKinds) {
        if (k == 'i')
            args.push_back(Whole(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
        else if (k == 'n')
            args.push_back(Number(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()));
        else
            args.push_back(Text());
    }
    RegisterCommand(name, std::move(args), h);
}

void ScriptRunner::RegisterBuiltIns() {
    static bool done = false;
    if (done) return;
    done = true;
    // The domains of the built-in commands. Places are layout units of the 1080 x 1920 canvas;
    // a place well off it is still taken (a finger may leave the screen), one far beyond it is
    // a typing slip. Times are seconds of game time.
    const Arg place = Number(-10000, 10000);
    const Arg seconds = Number(0, 3600);
    RegisterCommand("wait", {Number(0, 10000000)}, CmdWait);
    RegisterCommand("frames", {Whole(0, 10000000)}, CmdFrames);
    RegisterCommand("tap", {place, place}, CmdTap);
    RegisterCommand("drag", {place, place, place, place, seconds}, CmdDrag);
    RegisterCommand("press", {Text()}, CmdPress);
    RegisterCommand("scroll", {Text(), Number(-100000, 100000)}, CmdScroll);
    RegisterCommand("back", std::vector<Arg>{}, CmdBack);
    RegisterCommand("background", {Number(0, kMaxBackgroundSeconds)}, CmdBackground);
    RegisterCommand("particles", {place, place, seconds}, CmdParticles);
    RegisterCommand("screenshot", {Text()}, CmdScreenshot);
    RegisterCommand("dump", {Text()}, CmdDump);
    RegisterCommand("quit", std::vector<Arg>{}, CmdQuit);
}

ScriptRunner::ScriptRunner(Context ctx) : engine::Node("ScriptRunner"), ctx_(std::move(ctx)) {
    RegisterBuiltIns();
}

bool ScriptRunner::Load(const std::string& file, std::string& error) {
    const auto text = engine::Resources::ReadFile(file);
    if (!text) {
        error = "cannot read script \"" + file + "\"";
        return false;
    }
    return LoadText(*text, file, error);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& origin, std::string& error) {
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    const auto untilEnd = engine::Clock::TimePoint::max() - engine::Clock::Now();
    const double backgroundRoom =
        std::max(0.0, std::chrono::duration<double>(untilEnd).count() - kClockMarginSeconds);
    double backgroundTotal = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        Line line;
        line.number = number;
        if (!(words >> line.command)) continue;
        for (std::string w; words >> w;) line.args.push_back(w);
        auto it = Registry().find(line.command);
        auto where = origin + ":" + std::to_string(number) + ": ";
        if (it == Registry().end()) {
            error = where + "unknown command \"" + line.command + "\"";
            return false;
        }
        const std::vector<Arg>& args = it->second.args;
        if (line.args.size() != args.size()) {
            error = where + "\"" + line.command + "\" takes " + std::to_string(args.size()) +
                    " argument(s), got " + std::to_string(line.args.size());
            return false;
        }
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i].kind != 'n' && args[i].kind != 'i') continue;
            const bool whole = args[i].kind == 'i';
            const std::string which = "argument " + std::to_string(i + 1) + " of \"" + line.command + "\"";
            const auto v = ReadNumber(line.args[i], whole);
            if (!v) {
                error = where + which + " must be a " + (whole ? "whole number" : "number") + ", got \"" +
                        line.args[i] + "\"";
                return false;
            }
            if (*v < args[i].min || *v > args[i].max) {
                error = where + which + " must be from " + Show(args[i].min) + " to " + Show(args[i].max) +
                        ", got \"" + line.args[i] + "\"";
                return false;
            }
        }
        // the local clock holds dates up to early 2262: the script's time away must fit before it
        if (line.command == "background") {
            backgroundTotal += line.Num(0);
            if (backgroundTotal > backgroundRoom) {
                error = where + "the time away adds up to " + Show(backgroundTotal) +
                        " seconds, more than the local clock can still run on (" + Show(backgroundRoom) + ")";
                return false;
            }
        }
        lines_.push_back(std::move(line));
    }
    return true;
}

void ScriptRunner::Start() {
    finished_ = false;
    StartCo(Run(), "ScriptRunner");
}

// Keeps the first message only. It does not interrupt the calling handler, which has to return by
// itself; Run sees the error once the handler is done.
void ScriptRunner::Fail(const Line& line, const std::string& what) {
    if (runtimeError_.empty()) runtimeError_ = "script line " + std::to_string(line.number) + ": " + what;
}

// Without a mapping, script coordinates are taken as window coordinates unchanged.
Vec2 ScriptRunner::ToWindow(float x, float y) const {
    return ctx_.toWindow ? ctx_.toWindow({x, y}) : Vec2{x, y};
}

// Each handler is awaited to its end before the next line starts. The at() lookup relies on
// LoadText having refused unknown names.
Routine ScriptRunner::Run() {
    for (size_t i = 0; i < lines_.size() && runtimeError_.empty(); ++i) {
        const Line& l = lines_[i];
        co_await Registry().at(l.command).handler(this, l);
    }
    finished_ = runtimeError_.empty();  // a failed command stops the script unfinished
}

// An inactive node hides its whole subtree from the search. A node that bears the name is tried
// before its descendants, first as a button itself, then through its direct children; if none is
// pressable the search goes on below it and then in its siblings.
engine::Button* ScriptRunner::FindButton(engine::Node& n, const std::string& name) {
    if (!n.ActiveSelf()) return nullptr;
    // a button a player cannot press (a hidden popup's, whose group takes no input) is not the
    // one a script means: several popups have a "CloseButton"
    auto pressable = [](engine::Button* b) { return b && b->IsInteractable() ? b : nullptr; };
    if (n.Name() == name) {
        if (auto* b = pressable(dynamic_cast<engine::Button*>(&n))) return b;
        // a screen button (press feedback around a widget) answers to its own name
        for (auto& c : n.Children())
            if (auto* b = pressable(dynamic_cast<engine::Button*>(c.get()))) return b;
    }
    // topmost first: later children are drawn above earlier ones
    for (size_t i = n.ChildCount(); i-- > 0;)
        if (auto* b = FindButton(*n.Child(i), name)) return b;
    return nullptr;
}

// Unlike FindButton, descendants are searched before the node itself. A node with the right name
// but another type yields nullptr, so the caller moves on to the next sibling.
engine::ScrollView* ScriptRunner::FindScrollView(engine::Node& n, const std::string& name) {
    if (!n.ActiveSelf()) return nullptr;
    // topmost first, as for buttons
    for (size_t i = n.ChildCount(); i-- > 0;)
        if (auto* v = FindScrollView(*n.Child(i), name)) return v;
    if (n.Name() == name) return dynamic_cast<engine::ScrollView*>(&n);
    return nullptr;
}

Vec2 ScriptRunner::ButtonCentre(const engine::Button& b) {
    const engine::RectF rc = b.LocalRect();
    return b.TransformPoint({rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f});
}

// Press and release go into separate frames, so the press is handled before the release arrives.
// The last yield lets the release take effect before the next command.
Routine ScriptRunner::Tap(Vec2 p) {
    engine::Input::QueuePointer(engine::Input::RawKind::Down, p);
    co_await engine::NextFrame{};
    engine::Input::QueuePointer(engine::Input::RawKind::Up, p);
    co_await engine::NextFrame{};
}

Routine ScriptRunner::Drag(Vec2 from, Vec2 to, float seconds) {
    engine::Input::QueuePointer(engine::Input::RawKind::Down, from);
    co_await engine::NextFrame{};
    float t = 0;
    while (t < seconds) {
        // Time is added before the position is computed, so the first move already leaves the
        // start. With 0.05 s and frames of 0.02 s, k runs 0.4, 0.8, then 1 by the clamp.
        t += engine::Time::DeltaTime();
        float k = seconds > 0 ? std::min(1.0f, t / seconds) : 1.0f;
        engine::Input::QueuePointer(engine::Input::RawKind::Move, engine::Lerp(from, to, k));
        co_await engine::NextFrame{};
    }
    // With zero seconds the loop is skipped and this is the only move. Otherwise it holds the
    // pointer on the target for one more frame before the release.
    engine::Input::QueuePointer(engine::Input::RawKind::Move, to);
    co_await engine::NextFrame{};
    engine::Input::QueuePointer(engine::Input::RawKind::Up, to);
    co_await engine::NextFrame{};
}

}  // namespace KQ::Main
