#include "engine/Random.h"

#include <random>

namespace engine {

namespace {

constexpr uint64_t kDefaultSeed = 5489u;

// One stream: a generator and the number of draws taken from it.
struct Stream {
    std::mt19937_64 gen;
    uint64_t draws = 0;
};

// SplitMix64: the visual stream's seed is a well-mixed function of the game's seed.
uint64_t VisualSeedOf(uint64_t seed) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Stream& Rules() {
    static Stream s{std::mt19937_64{kDefaultSeed}};
    return s;
}

Stream& Visual() {
    static Stream s{std::mt19937_64{VisualSeedOf(kDefaultSeed)}};
    return s;
}

// seeded from the visual stream's seed, mixed once more, so no two streams repeat each other
Stream& Promo() {
    static Stream s{std::mt19937_64{VisualSeedOf(VisualSeedOf(kDefaultSeed))}};
    return s;
}

float UnitOf(Stream& s) {
    // 24 bits fit a float exactly; dividing by 2^24 - 1 makes 0 and 1 both possible.
    const uint64_t bits = s.gen() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((1u << 24) - 1));
}

float ValueOf(Stream& s) {
    ++s.draws;
    return UnitOf(s);
}

int RangeOf(Stream& s, int a, int b) {
    if (b <= a) return a;
    ++s.draws;
    std::uniform_int_distribution<long long> dist(a, static_cast<long long>(b) - 1);
    return static_cast<int>(dist(s.gen));
}

float RangeOf(Stream& s, float a, float b) {
    if (b <= a) return a;
    // Drawing on [0, 1] inclusive keeps both ends reachable.
    return a + (b - a) * ValueOf(s);
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Rules().gen.seed(seed);
    Rules().draws = 0;
    Visual().gen.seed(VisualSeedOf(seed));
    Visual().draws = 0;
    Promo().gen.seed(VisualSeedOf(VisualSeedOf(seed)));
    Promo().draws = 0;
}

int Random::Range(int a, int b) {
    return RangeOf(Rules(), a, b);
}

float Random::Range(float a, float b) {
    return RangeOf(Rules(), a, b);
}

float Random::Value() {
    return ValueOf(Rules());
}

int Random::VisualRange(int a, int b) {
    return RangeOf(Visual(), a, b);
}

float Random::VisualRange(float a, float b) {
    return RangeOf(Visual(), a, b);
}

float Random::VisualValue() {
    return ValueOf(Visual());
}

uint64_t Random::RulesDraws() {
    return Rules().draws;
}

int Random::PromoRange(int a, int b) {
    return RangeOf(Promo(), a, b);
}

uint64_t Random::PromoDraws() {
    return Promo().draws;
}

uint64_t Random::VisualDraws() {
    return Visual().draws;
}

}  // namespace engine
