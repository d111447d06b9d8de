#include "engine/ProcessClock.h"

#include <chrono>

namespace engine {

namespace {

// Read during static initialisation, before main() runs.
const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();

}  // namespace

long long ProcessClock::MillisecondsSinceStart() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - g_start)
        .count();
}

}  // namespace engine
