#pragma once
// The ad network a run uses, chosen by the command line (--ads).
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/Node.h"
#include "platform/AdNetwork.h"

namespace KQ::Main {

/// The network for `cl.ads`: the game's own local network, drawn under `uiRoot` with the ad
/// settings file, or a scripted one whose event file is read and checked as a whole. On a bad
/// file: nothing, and `error` names the file and the line or field.
std::unique_ptr<KQ::Platform::AdNetwork> MakeAdNetwork(const CommandLine& cl, engine::Node& uiRoot,
                                                       std::string& error);

}  // namespace KQ::Main
