/*
 * Collects a JSON snapshot from registered callbacks and writes it to disk. Build passes one
 * shared object to the callbacks in registration order, so a later one can overwrite a key set
 * earlier. They must not add or remove entries while it runs, as that would invalidate the loop.
 */
#include "app/StateDump.h"

#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace KQ::Main {

std::vector<StateDump::Entry>& StateDump::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

int StateDump::Add(Contributor c) {
    // Ids start at 1 and are not reused, even after Clear, so an old id cannot remove a newer
    // entry.
    static int next = 0;
    Entries().push_back({++next, std::move(c)});
    return next;
}

void StateDump::Remove(int id) {
    auto& e = Entries();
    std::erase_if(e, [id](const Entry& x) { return x.id == id; });
}

void StateDump::Clear() {
    Entries().clear();
}

nlohmann::json StateDump::Build() {
    nlohmann::json out = nlohmann::json::object();
    out["frame"] = engine::Engine::Get().FrameNumber();
    out["randomDraws"] = {{"rules", engine::Random::RulesDraws()}, {"visual", engine::Random::VisualDraws()}};
    for (auto& e : Entries()) e.fn(out);
    return out;
}

bool StateDump::WriteFile(const std::string& path) {
    std::string text = Build().dump(2) + "\n";
    // The target is replaced by a rename only after the flush succeeds, so a failed write leaves
    // the previous dump intact.
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f || !(f << text) || !f.flush()) {
            engine::Log::Error("cannot write the state dump to " + path);
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        engine::Log::Error("cannot write the state dump to " + path);
        return false;
    }
    return true;
}

}  // namespace KQ::Main
