#include "engine/Random.h"

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 gen{5489u};
    return gen;
}

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<long long> dist(a, static_cast<long long>(b) - 1);
    return static_cast<int>(dist(Generator()));
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    // Drawing on [0, 1] inclusive keeps both ends reachable.
    return a + (b - a) * Value();
}

float Random::Value() {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 0 and 1 both possible.
    const uint64_t bits = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

}  // namespace engine
