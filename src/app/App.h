#pragma once
// The program: command line, set-up of the engine and the game, then the window or headless run.

namespace KQ::Main {

class App {
  public:
    /// Runs the program; returns the exit status (0 fine, 2 bad input or content, 3 a fault).
    static int Run(int argc, char** argv);
};

}  // namespace KQ::Main
