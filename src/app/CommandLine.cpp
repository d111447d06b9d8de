#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace KQ::Main {

namespace {

template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars for floats is fine in g++ 12
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
    } else {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && p == s.data() + s.size();
    }
}

}  // namespace

const char* CommandLine::Usage() {
    return "Usage: blockyard [options]\n"
           "  --data-dir DIR      where saves live (default $XDG_DATA_HOME/blockyard or ~/.local/share/blockyard)\n"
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
           "  --help              show this text\n";
}

std::optional<CommandLine> CommandLine::Parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string_view& out) -> bool {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--log") {
            cl.log = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            cl.dataDir = v;
        } else if (a == "--resources") {
            if (!value(v)) return std::nullopt;
            cl.resources = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long s = 0;
            if (!ParseNumber(v, s)) {
                error = "--seed needs a whole number, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            cl.seed = s;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            int w = 0, h = 0;
            if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--window needs WIDTHxHEIGHT between 64 and 8192, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            float dt = 0;
            if (!ParseNumber(v, dt) || dt <= 0 || dt > 1) {
                error = "--dt needs seconds above 0 and at most 1, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            cl.dt = dt;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            long long n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            cl.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            double s = 0;
            if (!ParseNumber(v, s) || s < 0) {
                error = "--seconds needs a number of seconds, got \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            cl.seconds = s;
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
    if (cl.frames && cl.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    return cl;
}

}  // namespace KQ::Main
