#pragma once
// The program: command line, set-up of the engine and the game, then the window or headless run.

namespace KQ::Main {

class App {
public:
    static int Run(int argc, char** argv);
};

}  // namespace KQ::Main
