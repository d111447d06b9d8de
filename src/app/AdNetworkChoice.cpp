#include "app/AdNetworkChoice.h"

#include "platform/ScriptedAdNetwork.h"

namespace KQ::Main {

std::unique_ptr<KQ::Platform::AdNetwork> MakeAdNetwork(const CommandLine& cl, std::string& error) {
    if (cl.ads == "scripted") {
        auto net = std::make_unique<KQ::Platform::ScriptedAdNetwork>();
        if (!net->LoadFile(cl.adsScriptFile, error)) return nullptr;
        return net;
    }
    // ---- the local network: UNTIL LocalAdNetwork is merged, a scripted network with no events
    // (no ad ever loads). Swap this one line for the local network then:
    return std::make_unique<KQ::Platform::ScriptedAdNetwork>();
}

}  // namespace KQ::Main
