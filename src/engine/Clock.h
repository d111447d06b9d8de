#pragma once
// The local date-time clock. The real one reads the system clock; tests and `background S`
// shift or replace it so day changes and time spent away can be reproduced.
//
// A time point counts nanoseconds in 64 bits, which spans the years 1677 to 2262 only. The
// clock never leaves the years kMinYear..kMaxYear (whole years inside that span, in every time
// zone): "now" and every shift of it stop at the ends instead of wrapping round.
#include <chrono>
#include <functional>

namespace engine {

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    /// The years a date may have anywhere in the game (a stored date of another year is unsound).
    static constexpr int kMinYear = 1678;
    static constexpr int kMaxYear = 2261;
    /// The first and last moment of the clock: a day inside the first and last year (so that the
    /// local date is within them whatever the time zone).
    static TimePoint Earliest();
    static TimePoint Latest();

    /// Local "now": the source (system clock unless replaced) plus the accumulated offset,
    /// kept within Earliest()..Latest().
    static TimePoint Now();
    /// Moves "now" forward (or back) by the given seconds.
    static void Advance(double seconds);
    /// Replaces the source; an empty function restores the system clock. Clears the offset.
    static void SetSource(std::function<TimePoint()> source);
    /// Fixes "now" to a point (a source that never moves).
    static void SetFixed(TimePoint t);
    static void Reset();

    /// `t` moved by `seconds`, kept within Earliest()..Latest() (a shift of any size, infinite
    /// or not a number included, never overflows; not a number moves nothing).
    static TimePoint AddSeconds(TimePoint t, double seconds);

    /// Seconds since 1970-01-01 00:00:00 UTC of Now(), truncated.
    static long long UnixSeconds();
};

}  // namespace engine
