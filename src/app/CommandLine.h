#pragma once
// The program's command line: what a person or a test asks the run to do.
#include <chrono>
#include <optional>
#include <string>

namespace KQ::Main {

struct CommandLine {
    std::string dataDir;    // empty: the default data folder
    std::string resources;  // empty: next to the executable
    std::optional<unsigned long long> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    bool log = false;
    bool headless = false;
    float dt = 1.0f / 60.0f;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string script;
    std::string dumpState;
    std::string screenshot;
    std::string exportSave;
    std::string importSave;
    /// --now: the local clock starts at this time and runs with game time (every date rule, the
    /// daily reward among them, reads it).
    std::optional<std::chrono::system_clock::time_point> now;
    /// --scene: the scene to open once start-up is done ("play": a game without the lesson,
    /// "lesson": play as the title opens it; empty: the game's usual way).
    std::string scene;
    /// --autoplay: a bot plays through the real input path (a demo, and a driver for tests).
    bool autoplay = false;
    /// --ads: "local" (the game's own ad network, the default), "none" (no ad ever loads) or
    /// "scripted" with the file of timed network events in adsScriptFile.
    std::string ads = "local";
    std::string adsScriptFile;
    /// --lang: the language to play in (a shipped code; empty: the system's language).
    std::string lang;
    /// --promo-endpoint: the promotion bucket's endpoint root for every region (empty: the
    /// settings file's roots).
    std::string promoEndpoint;
    bool help = false;

    /// Parses argv. On a bad argument returns nothing and sets `error` to one line that names it.
    static std::optional<CommandLine> Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};

}  // namespace KQ::Main
