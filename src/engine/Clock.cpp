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
    // the sum in ticks as a long double (its 64-bit mantissa holds every tick count), bounded
    // before it goes back into the 64-bit count: no step of it can overflow
    using Period = TimePoint::duration::period;
    const long double ticksPerSecond =
        static_cast<long double>(Period::den) / static_cast<long double>(Period::num);
    const long double sum = static_cast<long double>(t.time_since_epoch().count()) +
                            static_cast<long double>(seconds) * ticksPerSecond;
    if (sum <= static_cast<long double>(Earliest().time_since_epoch().count())) return Earliest();
    if (sum >= static_cast<long double>(Latest().time_since_epoch().count())) return Latest();
    // parts of a tick are dropped, as a duration cast drops them
    return TimePoint(TimePoint::duration(static_cast<TimePoint::rep>(sum)));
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
