#pragma once
// The local date-time clock. The real one reads the system clock; tests and `background S`
// shift or replace it so day changes and time spent away can be reproduced.
#include <chrono>
#include <functional>

namespace engine {

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// Local "now": the source (system clock unless replaced) plus the accumulated offset.
    static TimePoint Now();
    /// Moves "now" forward (or back) by the given seconds.
    static void Advance(double seconds);
    /// Replaces the source; an empty function restores the system clock. Clears the offset.
    static void SetSource(std::function<TimePoint()> source);
    /// Fixes "now" to a point (a source that never moves).
    static void SetFixed(TimePoint t);
    static void Reset();

    /// Seconds since 1970-01-01 00:00:00 UTC of Now(), truncated.
    static long long UnixSeconds();
};

}  // namespace engine
