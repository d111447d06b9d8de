#pragma once
// Frame time of the loop. Never read from the wall clock: the loop advances it.

namespace engine {

class Time {
  public:
    /// Seconds the current frame lasts (after clamping), scaled by timeScale.
    static float DeltaTime();
    /// Unscaled seconds of the current frame.
    static float UnscaledDeltaTime();
    /// Seconds of game time since the loop started.
    static double ElapsedTime();
    /// Number of frames run so far.
    static long long FrameCount();
    /// Fixed-step length (0.02 s).
    static float FixedDeltaTime() { return 0.02f; }

    static float TimeScale();
    static void SetTimeScale(float s);

    /// Called by the loop only.
    static void BeginFrame(float dt);
    static void Reset();
};

}  // namespace engine
