#pragma once
// The game's own script commands: drag-shape SLOT CELLX CELLY and tap-shape SLOT. They find the
// play scene through the script runner's context and act through the real input path.

namespace KQ::Main {

class GameScriptCommands {
  public:
    /// Adds the commands to the script runner's table (once per process is enough).
    static void Register();
};

}  // namespace KQ::Main
