/*
 * Builds one JSON snapshot from the engine's own counters, then lets each registered contributor
 * write into the same object, and can save the result through a temporary file.
 */
#include "engine/StateDump.h"

#include <cstdio>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace engine {

Event<nlohmann::json&>& StateDump::Contributors() {
    // Built on first use, so a contributor can register even during static initialisation.
    static Event<nlohmann::json&> contributors;
    return contributors;
}

Subscription StateDump::Add(Contributor c) {
    return Contributors().Add(std::move(c));
}

bool StateDump::Empty() {
    return Contributors().Empty();
}

nlohmann::json StateDump::Build() {
    nlohmann::json out = nlohmann::json::object();
    out["frame"] = Engine::Get().FrameNumber();
    out["randomDraws"] = {
        {"rules", Random::RulesDraws()}, {"visual", Random::VisualDraws()}, {"promo", Random::PromoDraws()}};
    // All contributors get this same object, so one that assigns "frame" or "randomDraws" replaces
    // the value set above.
    Contributors().Invoke(out);
    return out;
}

bool StateDump::WriteFile(const std::string& path) {
    std::string text = Build().dump(2) + "\n";
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f || !(f << text) || !f.flush()) {
            Log::Error("cannot write the state dump to " + path);
            return false;
        }
    }
    // The inner scope has closed the stream by now; a failed write returned earlier, leaving the
    // file at path untouched.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error("cannot write the state dump to " + path);
        return false;
    }
    return true;
}

}  // namespace engine
