/*
 * Holds the frame clock in file-level variables that BeginFrame advances once per call and the
 * getters read back.
 */
#include "engine/Time.h"

namespace engine {

namespace {
float gDelta = 0.f;
float gUnscaled = 0.f;
double gElapsed = 0.0;
long long gFrames = 0;
float gScale = 1.f;
}  // namespace

float Time::DeltaTime() {
    return gDelta;
}
float Time::UnscaledDeltaTime() {
    return gUnscaled;
}
double Time::ElapsedTime() {
    return gElapsed;
}
long long Time::FrameCount() {
    return gFrames;
}
float Time::TimeScale() {
    return gScale;
}
void Time::SetTimeScale(float s) {
    gScale = s < 0.f ? 0.f : s;
}

void Time::BeginFrame(float dt) {
    gUnscaled = dt;
    gDelta = dt * gScale;
    // Adds up scaled time: at scale 0.5 a 0.02 s frame adds 0.01 s, and at scale 0 the clock
    // stands still.
    gElapsed += gDelta;
    ++gFrames;
}

void Time::Reset() {
    gDelta = 0.f;
    gUnscaled = 0.f;
    gElapsed = 0.0;
    gFrames = 0;
    gScale = 1.f;
}

}  // namespace engine
