/*
 * Supplies the current time as a replaceable source plus an offset, both shared by the whole
 * process. Advance changes the offset alone, so it also works on a fixed time. Replacing the
 * source discards the offset.
 */
#include "engine/Clock.h"

namespace engine {

namespace {
std::function<Clock::TimePoint()> gSource;
std::chrono::duration<double> gOffset{0.0};
}  // namespace

Clock::TimePoint Clock::Now() {
    // An empty gSource means the system clock, which is how Reset restores it.
    const TimePoint base = gSource ? gSource() : std::chrono::system_clock::now();
    return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(gOffset);
}

void Clock::Advance(double seconds) {
    gOffset += std::chrono::duration<double>(seconds);
}

void Clock::SetSource(std::function<TimePoint()> source) {
    gSource = std::move(source);
    gOffset = std::chrono::duration<double>(0.0);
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
