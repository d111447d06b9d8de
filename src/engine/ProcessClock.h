#pragma once
// Wall time since the program started: the clock is read while the program is loaded, before
// main() runs, so start-up figures include everything the game does (loading the program and
// its shared libraries before that is not counted). For diagnostics only; game time is Time.

namespace engine {

class ProcessClock {
  public:
    /// Whole milliseconds of wall time since the program started.
    static long long MillisecondsSinceStart();
};

}  // namespace engine
