#include "engine/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::function<Clock::TimePoint()> gSource;
double gOffset = 0.0;  // seconds
}  // namespace

Clock::TimePoint Clock::Earliest() {
    using namespace std::chrono;
    return time_point_cast<system_clock::duration>(sys_days{year{kMinYear} / January / 2});
}

Clock::TimePoint Clock::Latest() {
    using namespace std::chrono;
    return time_point_cast<system_clock::duration>(sys_days{year{kMaxYear} / December / 30} + hours(23) +
                                                   minutes(59) + seconds(59));
}

Clock::TimePoint Clock::AddSeconds(TimePoint t, double seconds) {
    t = std::clamp(t, Earliest(), Latest());
    if (std::isnan(seconds)) return t;
    // the sum in seconds as a double (exact enough: the span is about 1.8e10 s), then bounded
    // before it goes back into the 64-bit count
    using Period = TimePoint::duration::period;
    const double toSeconds = static_cast<double>(Period::num) / static_cast<double>(Period::den);
    const double lo = static_cast<double>(Earliest().time_since_epoch().count()) * toSeconds;
    const double hi = static_cast<double>(Latest().time_since_epoch().count()) * toSeconds;
    const double base = static_cast<double>(t.time_since_epoch().count()) * toSeconds;
    const double sum = base + seconds;
    if (sum <= lo) return Earliest();
    if (sum >= hi) return Latest();
    // whole and fractional seconds apart, so that small shifts keep every tick
    const double whole = std::trunc(seconds);
    const auto ticks =
        std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds - whole));
    const auto result = t + std::chrono::seconds(static_cast<long long>(whole)) + ticks;
    return std::clamp(result, Earliest(), Latest());
}

Clock::TimePoint Clock::Now() {
    const TimePoint base = gSource ? gSource() : std::chrono::system_clock::now();
    return AddSeconds(base, gOffset);
}

void Clock::Advance(double seconds) {
    if (std::isfinite(seconds)) gOffset = std::clamp(gOffset + seconds, -1e11, 1e11);
}

void Clock::SetSource(std::function<TimePoint()> source) {
    gSource = std::move(source);
    gOffset = 0.0;
}

void Clock::SetFixed(TimePoint t) {
    SetSource([t] { return t; });
}

void Clock::Reset() {
    SetSource({});
}

long long Clock::UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

}  // namespace engine
