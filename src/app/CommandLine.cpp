/*
 * Turns the program's arguments into one options object, or into a single error text when
 * something does not fit. Parse walks argv once from left to right, and each option that takes a
 * value pulls it from the next argument through small local helpers, which also build the error
 * messages. Numbers, sizes, dates, names and addresses are checked here before they are stored,
 * while file and folder names are stored unchecked. The first bad argument ends the parse, so a
 * caller gets either a whole result or none. Usage holds the help text by hand, so an option added
 * to Parse has to be added there too.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/Clock.h"
#include "lib/Localization.h"
#include "save/SaveJson.h"
#include "services/crosspromo/CrossPromoSettings.h"

namespace KQ::Main {

namespace {

// Reads the whole of `s` as one number. Leading spaces and a plus sign are refused, as is an empty
// string, because from_chars accepts none of them. `out` may already be overwritten when this
// returns false, so callers must use it only on success.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for floats is fine in g++ 12
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // from_chars stops at the first character it cannot use and still reports success, so the
        // end pointer is compared too: "0.5s" reads 0.5 but leaves the "s" and fails. It also
        // accepts "inf" and "nan", which isfinite turns away.
        return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // A value too large for T gives an error code here instead of wrapping round.
        return ec == std::errc() && p == s.data() + s.size();
    }
}

}  // namespace

const char* CommandLine::Usage() {
    return "Usage: blockyard [options]\n"
           "  --data-dir DIR      where saves live (default $XDG_DATA_HOME/blockyard or "
           "~/.local/share/blockyard)\n"
           "  --resources DIR     the game's resource folder (default: next to the program)\n"
           "  --seed N            fix the random source so a game can be reproduced\n"
           "  --window WxH        window size in pixels (default 540x960)\n"
           "  --log               print the game's diagnostic log to stderr\n"
           "  --headless          run without a window, with a fixed frame time\n"
           "  --dt S              frame time of a headless run (default 1/60)\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --script FILE       play a script of input commands (see README)\n"
           "  --dump-state FILE   write the game's state as JSON when the run ends\n"
           "  --screenshot FILE   write a PNG of the last frame when the run ends\n"
           "  --export-save FILE  write the stored records to FILE and exit\n"
           "  --import-save FILE  check the records of FILE and store them, then start\n"
           "  --now YYYY-MM-DDTHH:MM:SS  start the local clock at that time (it runs with game time)\n"
           "  --scene play        skip the splash and the title: open straight into a game\n"
           "  --scene lesson      the same, with the first-game lesson first for a new player\n"
           "  --autoplay          a bot plays the game through the real input path\n"
           "  --ads local|none|scripted:FILE  the game's own ad network (default), no ads at all,\n"
           "                      or a network that plays the timed events of FILE (see README)\n"
           "  --lang CODE         play in this language: en, de or ko (default: the system's,\n"
           "                      else English)\n"
           "  --promo-endpoint URL  fetch the promotions from this http(s) root (every region)\n"
           "  --help              show this text\n";
}

// `error` is written only on the paths that return nullopt, and it is not cleared on success.
// Later options overwrite earlier ones, so with "--seed 1 --seed 2" the seed is 2.
std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string_view& out) -> bool {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            // Advancing the loop's own index keeps the value from being read as the next option.
            // The argument is taken whatever it looks like: "--script --log" makes "--log" the
            // script's name.
            out = argv[++i];
            return true;
        };
        // Shared by the helpers below through reference capture: `bad` quotes whatever was read
        // last, so a value must be read before it is called.
        std::string_view v;
        // Sets the error "<option> needs <what>, got "<value>"" for the value just read.
        auto bad = [&](const char* what) -> bool {
            error = std::string(a) + " needs " + what + ", got \"" + std::string(v) + "\"";
            return false;
        };
        // Reads the option's value as a number that `fits` accepts.
        auto number = [&](auto& out, const char* what, auto fits) -> bool {
            if (!value(v)) return false;
            // The range test runs only after a successful parse. For "--dt 2" the number is read,
            // `fits` refuses it, and the error says the option needs seconds above 0 and at most
            // 1, got "2".
            if (!ParseNumber(v, out) || !fits(out)) return bad(what);
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line still gives an error
            // instead of the help.
            cl.help = true;
        } else if (a == "--log") {
            cl.log = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            cl.dataDir = v;
        } else if (a == "--resources") {
            if (!value(v)) return std::nullopt;
            cl.resources = v;
        } else if (a == "--seed") {
            unsigned long long s = 0;
            // Any value is in range, but a minus sign is refused because from_chars does not take
            // one for an unsigned type.
            if (!number(s, "a whole number", [](unsigned long long) { return true; })) return std::nullopt;
            cl.seed = s;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            int w = 0, h = 0;
            // "540x960" splits at index 3 into 540 and 960. The missing "x" must be tested first,
            // since the later parts use its position. "540x960x2" fails because the second part,
            // "960x2", is not wholly a number.
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                bad("WIDTHxHEIGHT between 64 and 8192");
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--dt") {
            float dt = 0;
            if (!number(dt, "seconds above 0 and at most 1", [](float d) { return d > 0 && d <= 1; }))
                return std::nullopt;
            cl.dt = dt;
        } else if (a == "--frames") {
            long long n = 0;
            if (!number(n, "a whole number of frames", [](long long f) { return f >= 0; }))
                return std::nullopt;
            cl.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!number(s, "a number of seconds", [](double t) { return t >= 0; })) return std::nullopt;
            cl.seconds = s;
        } else if (a == "--export-save") {
            if (!value(v)) return std::nullopt;
            cl.exportSave = v;
        } else if (a == "--import-save") {
            if (!value(v)) return std::nullopt;
            cl.importSave = v;
        } else if (a == "--now") {
            if (!value(v)) return std::nullopt;
            // the clock counts nanoseconds in 64 bits: only the years it holds whole are read
            const auto t = KQ::SaveJson::ParseDateTime(std::string(v));
            if (!t) {
                // Built on the first bad date and then kept, so the pointer handed to `bad` stays
                // valid.
                static const std::string what = "a local date-time YYYY-MM-DDTHH:MM:SS from the year " +
                                                std::to_string(engine::Clock::kMinYear) + " to " +
                                                std::to_string(engine::Clock::kMaxYear);
                bad(what.c_str());
                return std::nullopt;
            }
            cl.now = *t;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            if (v != "play" && v != "lesson") {
                bad("a scene name (play, lesson)");
                return std::nullopt;
            }
            cl.scene = v;
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            constexpr std::string_view kScripted = "scripted:";
            if (v == "local" || v == "none") {
                cl.ads = v;
                // Drops the file of an earlier "--ads scripted:FILE", so that the last --ads wins
                // completely.
                cl.adsScriptFile.clear();
            } else if (v.substr(0, kScripted.size()) == kScripted && v.size() > kScripted.size()) {
                // The prefix is cut off: "scripted:a.txt" gives the network "scripted" and the
                // file "a.txt". A bare "scripted:" fails the length test and is refused.
                cl.ads = "scripted";
                cl.adsScriptFile = v.substr(kScripted.size());
            } else {
                bad("local, none or scripted:FILE");
                return std::nullopt;
            }
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            if (!KQ::Util::Localization::IsShipped(v)) {
                bad("one of en, de, ko");
                return std::nullopt;
            }
            cl.lang = v;
        } else if (a == "--promo-endpoint") {
            if (!value(v)) return std::nullopt;
            // A throwaway object used only to test the address; the text itself is what gets
            // stored.
            NewCrossPromotion::CrossPromoSettings check;
            if (!check.SetEveryEndpoint(std::string(v))) {
                bad("an http or https address");
                return std::nullopt;
            }
            cl.promoEndpoint = v;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            cl.script = v;
        } else if (a == "--dump-state") {
            if (!value(v)) return std::nullopt;
            cl.dumpState = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            cl.screenshot = v;
        } else {
            error = "unknown option \"" + std::string(a) + "\" (see --help)";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (cl.frames && cl.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    return cl;
}

}  // namespace KQ::Main
