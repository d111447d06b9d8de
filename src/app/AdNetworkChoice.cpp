/*
 * Picks the ad network from the command line's ads word and hands it to the caller as sole owner,
 * or returns null when the file that choice needs cannot be loaded.
 */
#include "app/AdNetworkChoice.h"

#include "platform/AdSettings.h"
#include "platform/LocalAdNetwork.h"
#include "platform/ScriptedAdNetwork.h"

namespace KQ::Main {

std::unique_ptr<KQ::Platform::AdNetwork> MakeAdNetwork(const CommandLine& cl, engine::Node& uiRoot,
                                                       std::string& error) {
    if (cl.ads == "scripted") {
        auto net = std::make_unique<KQ::Platform::ScriptedAdNetwork>();
        if (!net->LoadFile(cl.adsScriptFile, error)) return nullptr;
        return net;
    }
    // no ads: a network that never loads one (for scripts and tests about something else)
    if (cl.ads == "none") return std::make_unique<KQ::Platform::ScriptedAdNetwork>();
    // Reached for every word other than "scripted" and "none", so this branch is the default.
    auto settings = KQ::Platform::AdSettings::Load(KQ::Platform::AdSettings::DefaultFile(), error);
    if (!settings) return nullptr;
    return std::make_unique<KQ::Platform::LocalAdNetwork>(uiRoot, std::move(*settings));
}

}  // namespace KQ::Main
