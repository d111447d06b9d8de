/*
 * Evaluates colour and alpha as two separate ramps through one shared blend, then joins them.
 */
#include "services/skin/ColorGradient.h"

namespace KQ {

namespace {

// Finds the keys just before and after t and blends between them.
template <class Key, class Value, class Get>
Value Blend(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    const Key* below = nullptr;
    const Key* above = nullptr;
    for (const Key& k : keys) {
        // One pass without sorting. Among keys with equal times, below takes the last and above
        // the first, which makes a hard step there.
        if (k.time <= t && (!below || k.time >= below->time)) below = &k;
        if (k.time >= t && (!above || k.time < above->time)) above = &k;
    }
    if (!below) return get(*above);
    if (!above) return get(*below);
    const float span = above->time - below->time;
    // When t sits on a key the span is 0, and this avoids dividing by it.
    if (span <= 0) return get(*below);
    // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way.
    return engine::Lerp(get(*below), get(*above), (t - below->time) / span);
}

}  // namespace

ColorGradient ColorGradient::TwoColor(engine::Color from, engine::Color to) {
    return ColorGradient({{from, 0}, {to, 1}}, {{1, 0}, {1, 1}});
}

engine::Color ColorGradient::Evaluate(float time) const {
    const float t = engine::Clamp01(time);
    engine::Color c = Blend(colorKeys, t, engine::Color::White(), [](const ColorKey& k) { return k.color; });
    c.a = Blend(alphaKeys, t, 1.f, [](const AlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace KQ
