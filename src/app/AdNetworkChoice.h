#pragma once
// The ad network a run uses, chosen by the command line (--ads).
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/AdNetwork.h"

namespace KQ::Main {

/// The network for `cl.ads`; for a scripted one its event file is read and checked as a whole.
/// On a bad file: nothing, and `error` names the file and line.
std::unique_ptr<KQ::Platform::AdNetwork> MakeAdNetwork(const CommandLine& cl, std::string& error);

}  // namespace KQ::Main
