#pragma once
// The one shared, seedable random source. --seed fixes it, so a run can be reproduced.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    /// Integer in [a, b): b excluded. Returns a when b <= a.
    static int Range(int a, int b);
    /// Float in [a, b]: both ends included.
    static float Range(float a, float b);
    /// Float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();
};

}  // namespace engine
