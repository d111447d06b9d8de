#pragma once
// The game's two seedable random streams. The rules stream (`Range`, `Value`) deals the tray,
// picks revive holes and drops boom blocks; the visual stream (`VisualRange`, `VisualValue`) is
// for looks only: shakes, particles, idle timers. Effects therefore never change what is dealt,
// however many frames they run for. A third stream (`PromoRange`) picks the promoted games, so a
// download run never moves the other two. `Seed` (from --seed) fixes all three.
#include <cstdint>

namespace engine {

class Random {
  public:
    /// Seeds both streams: the rules stream with `seed`, the visual stream with a value derived
    /// from it, so the two never repeat each other. Both draw counts start again at 0.
    static void Seed(uint64_t seed);

    // ---- the rules stream ----
    /// Integer in [a, b): b excluded. Returns a when b <= a (and draws nothing).
    static int Range(int a, int b);
    /// Float in [a, b]: both ends included. Returns a when b <= a (and draws nothing).
    static float Range(float a, float b);
    /// Float in [0, 1].
    static float Value();

    // ---- the visual stream: the same draws as above, for looks only ----
    static int VisualRange(int a, int b);
    static float VisualRange(float a, float b);
    static float VisualValue();

    // ---- the promotion stream: which promoted game is shown ----
    static int PromoRange(int a, int b);

    /// Draws taken from each stream since the last `Seed`.
    static uint64_t RulesDraws();
    static uint64_t VisualDraws();
    static uint64_t PromoDraws();
};

}  // namespace engine
