#include "services/sound/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

namespace KQ {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = float(SoundSynth::kSampleRate);

enum class Wave { Sine, Triangle, SoftSquare, Bell };

float MidiHz(float note) {
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

/// One voice: a pitch glide from f0 to f1, an attack ramp, an exponential decay (0 = held) and a
/// release ramp at the end, so every voice starts and ends at silence.
struct Tone {
    float start = 0, dur = 0.1f;
    float f0 = 440, f1 = 0;  // f1 0 = no glide
    float amp = 1;
    Wave wave = Wave::Sine;
    float attack = 0.004f, decay = 0, release = 0.02f;
    float vibratoHz = 0, vibratoSemis = 0;
};

/// Filtered noise: a one-pole low-pass whose cut-off glides from cut0 to cut1.
struct Noise {
    float start = 0, dur = 0.1f;
    float amp = 1;
    float cut0 = 2000, cut1 = 0;
    float attack = 0.002f, decay = 0.05f, release = 0.01f;
};

class Mix {
  public:
    /// `stop`, when given, is looked at every few thousand samples; once it is asked for, every
    /// Add returns at once and Stopped() is true (the mix is then of no use).
    explicit Mix(float seconds, const std::stop_token* stop = nullptr)
        : s_(size_t(seconds * kRate), 0.f), stop_(stop) {}

    bool Stopped() {
        if (!stopped_ && stop_ && stop_->stop_requested()) stopped_ = true;
        return stopped_;
    }

    void Add(const Tone& t) {
        const size_t first = size_t(t.start * kRate);
        const size_t n = size_t(t.dur * kRate);
        Grow(first + n);
        const float f1 = t.f1 > 0 ? t.f1 : t.f0;
        // exponential glide (even across the range) and decay, advanced by one factor a sample
        const double glide = n > 1 ? std::pow(double(f1) / t.f0, 1.0 / double(n - 1)) : 1.0;
        const double fall = t.decay > 0 ? std::exp(-1.0 / (double(t.decay) * kRate)) : 1.0;
        const size_t attackN = size_t(t.attack * kRate);
        double f = t.f0, decayGain = 1, phase = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i % kStopCheck == 0 && Stopped()) return;
            const float time = float(i) / kRate;
            double fi = f;
            if (t.vibratoHz > 0)
                fi *= std::pow(2.0, t.vibratoSemis / 12.0 * std::sin(2 * kPi * t.vibratoHz * time));
            phase += fi / double(kRate);
            phase -= std::floor(phase);
            s_[first + i] +=
                t.amp * float(decayGain) * Edges(i, n, attackN, t.release) * Osc(t.wave, float(phase), time);
            f *= glide;
            if (i >= attackN) decayGain *= fall;
        }
    }

    void Add(const Noise& nz) {
        const size_t first = size_t(nz.start * kRate);
        const size_t n = size_t(nz.dur * kRate);
        Grow(first + n);
        const float cut1 = nz.cut1 > 0 ? nz.cut1 : nz.cut0;
        const double glide = n > 1 ? std::pow(double(cut1) / nz.cut0, 1.0 / double(n - 1)) : 1.0;
        const double fall = nz.decay > 0 ? std::exp(-1.0 / (double(nz.decay) * kRate)) : 1.0;
        const size_t attackN = size_t(nz.attack * kRate);
        double cut = nz.cut0, decayGain = 1;
        float lp = 0;
        for (size_t i = 0; i < n; ++i) {
            if (i % kStopCheck == 0 && Stopped()) return;
            const float alpha = 1.f - float(std::exp(-2 * kPi * cut / kRate));
            lp += alpha * (NextNoise() - lp);
            s_[first + i] += nz.amp * float(decayGain) * Edges(i, n, attackN, nz.release) * lp;
            cut *= glide;
            if (i >= attackN) decayGain *= fall;
        }
    }

    /// Folds everything past `seconds` back onto the start, so the clip loops without a seam.
    void WrapTo(float seconds) {
        const size_t len = size_t(seconds * kRate);
        for (size_t i = len; i < s_.size(); ++i) s_[i % len] += s_[i];
        s_.resize(len);
    }

    /// Scales to the given peak and softens the first and last milliseconds.
    engine::AudioClipPtr Finish(const std::string& name, float peak, bool fadeEnds = true) {
        float maxAbs = 0;
        for (float v : s_) maxAbs = std::max(maxAbs, std::fabs(v));
        const float gain = maxAbs > 0 ? peak / maxAbs : 0.f;
        const size_t fade = std::min(s_.size() / 2, size_t(0.003f * kRate));
        for (size_t i = 0; i < s_.size(); ++i) {
            float g = gain;
            if (fadeEnds && fade > 0) {
                if (i < fade) g *= float(i) / float(fade);
                if (s_.size() - 1 - i < fade) g *= float(s_.size() - 1 - i) / float(fade);
            }
            s_[i] *= g;
        }
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = name;
        clip->sampleRate = SoundSynth::kSampleRate;
        clip->samples = std::move(s_);
        return clip;
    }

  private:
    static constexpr size_t kStopCheck = 4096;

    void Grow(size_t n) {
        if (s_.size() < n) s_.resize(n, 0.f);
    }

    /// The attack ramp and the release ramp at the end.
    static float Edges(size_t i, size_t n, size_t attackN, float release) {
        float e = attackN > 0 ? std::min(1.f, float(i) / float(attackN)) : 1.f;
        const float left = float(n - i) / kRate;
        if (release > 0 && left < release) e *= left / release;
        return e;
    }

    static float Osc(Wave w, float ph, float time) {
        switch (w) {
            case Wave::Sine:
                return std::sin(2 * kPi * ph);
            case Wave::Triangle:
                return 1.f - 4.f * std::fabs(ph - 0.5f);
            case Wave::SoftSquare:  // the first odd harmonics only: hollow but not harsh
                return std::sin(2 * kPi * ph) + std::sin(6 * kPi * ph) / 3.f + std::sin(10 * kPi * ph) / 5.f;
            case Wave::Bell: {  // partials that fade faster the higher they are
                const float p = 2 * kPi * ph;
                return std::sin(p) + 0.45f * std::exp(-time * 9.f) * std::sin(2 * p) +
                       0.25f * std::exp(-time * 14.f) * std::sin(3.01f * p);
            }
        }
        return 0.f;
    }

    float NextNoise() {  // our own generator: the game's random stream stays untouched
        seed_ = seed_ * 1664525u + 1013904223u;
        return float(seed_ >> 8) / float(1u << 23) - 1.f;
    }

    std::vector<float> s_;
    uint32_t seed_ = 0x2545F491u;
    const std::stop_token* stop_ = nullptr;
    bool stopped_ = false;
};

Tone Sweep(float start, float dur, float f0, float f1, Wave w, float amp, float decay,
           float attack = 0.004f) {
    Tone t;
    t.start = start;
    t.dur = dur;
    t.f0 = f0;
    t.f1 = f1;
    t.wave = w;
    t.amp = amp;
    t.decay = decay;
    t.attack = attack;
    return t;
}

/// A held pitch: a sweep without a glide, with its own release.
Tone Note(float start, float dur, float midi, Wave w, float amp, float decay, float attack = 0.004f,
          float release = 0.03f) {
    Tone t = Sweep(start, dur, MidiHz(midi), 0, w, amp, decay, attack);
    t.release = release;
    return t;
}

Noise Burst(float start, float dur, float amp, float cut0, float cut1, float decay) {
    Noise n;
    n.start = start;
    n.dur = dur;
    n.amp = amp;
    n.cut0 = cut0;
    n.cut1 = cut1;
    n.decay = decay;
    return n;
}

engine::AudioClipPtr MakeEffectClip(EffectSound s) {
    const std::string name(EffectSoundName(s));
    switch (s) {
        case EffectSound::Boom_2: {  // a deep burst: falling noise over a low thump
            Mix m(0.7f);
            m.Add(Burst(0, 0.7f, 1.0f, 3000, 250, 0.18f));
            m.Add(Sweep(0, 0.6f, 95, 42, Wave::Sine, 0.9f, 0.25f));
            m.Add(Sweep(0, 0.2f, 160, 70, Wave::Sine, 0.5f, 0.06f));
            return m.Finish(name, 0.85f);
        }
        case EffectSound::BoomLaser: {  // a falling zap
            Mix m(0.45f);
            m.Add(Sweep(0, 0.45f, 1400, 180, Wave::SoftSquare, 0.6f, 0.2f));
            m.Add(Sweep(0, 0.45f, 700, 90, Wave::Sine, 0.4f, 0.25f));
            return m.Finish(name, 0.7f);
        }
        case EffectSound::ButtonClick: {  // a tiny high tick
            Mix m(0.05f);
            m.Add(Sweep(0, 0.05f, 1500, 1500, Wave::Sine, 1.0f, 0.012f, 0.001f));
            m.Add(Sweep(0, 0.03f, 3000, 3000, Wave::Sine, 0.3f, 0.006f, 0.001f));
            return m.Finish(name, 0.5f);
        }
        case EffectSound::Congratulate: {  // a major arpeggio ringing into its octave
            Mix m(1.0f);
            const float notes[] = {72, 76, 79};
            for (int i = 0; i < 3; ++i)
                m.Add(Note(0.08f * float(i), 0.8f, notes[i], Wave::Bell, 0.6f, 0.35f));
            m.Add(Note(0.24f, 0.76f, 84, Wave::Bell, 0.7f, 0.4f));
            return m.Finish(name, 0.75f);
        }
        case EffectSound::GameOver: {  // three falling minor notes
            Mix m(1.3f);
            const float notes[] = {67, 63, 60};
            for (int i = 0; i < 3; ++i) {
                const float st = 0.35f * float(i);
                const float d = i == 2 ? 0.6f : 0.35f;
                m.Add(Note(st, d, notes[i], Wave::Triangle, 0.7f, i == 2 ? 0.5f : 0.3f, 0.01f, 0.08f));
                m.Add(Note(st, d, notes[i] - 12, Wave::Sine, 0.3f, i == 2 ? 0.5f : 0.3f, 0.01f, 0.08f));
            }
            return m.Finish(name, 0.75f);
        }
        case EffectSound::GameOverHighScore: {  // a short fanfare ending on a full chord
            Mix m(1.6f);
            const float lead[] = {72, 76, 79};
            for (int i = 0; i < 3; ++i)
                m.Add(Note(0.12f * float(i), 0.14f, lead[i], Wave::SoftSquare, 0.45f, 0.1f));
            for (float n : {72.f, 76.f, 79.f, 84.f})
                m.Add(Note(0.4f, 1.2f, n, Wave::Triangle, 0.35f, 0.6f, 0.01f, 0.1f));
            return m.Finish(name, 0.8f);
        }
        case EffectSound::HighScoreText: {  // a quick rising sparkle
            Mix m(0.6f);
            const float notes[] = {88, 91, 95, 100};
            for (int i = 0; i < 4; ++i)
                m.Add(Note(0.07f * float(i), 0.35f, notes[i], Wave::Bell, 0.5f, 0.12f));
            return m.Finish(name, 0.6f);
        }
        case EffectSound::LandBlock: {  // a soft wooden thud
            Mix m(0.14f);
            m.Add(Sweep(0, 0.14f, 220, 110, Wave::Sine, 1.0f, 0.04f, 0.002f));
            m.Add(Burst(0, 0.06f, 0.25f, 800, 400, 0.02f));
            return m.Finish(name, 0.7f);
        }
        case EffectSound::LineClear: {  // a bright swish up into a ringing fifth
            Mix m(0.5f);
            m.Add(Burst(0, 0.25f, 0.25f, 2500, 7000, 0.1f));
            m.Add(Sweep(0, 0.2f, 600, 1500, Wave::Triangle, 0.5f, 0.1f));
            m.Add(Note(0.08f, 0.42f, 79, Wave::Bell, 0.5f, 0.15f));
            m.Add(Note(0.08f, 0.42f, 86, Wave::Bell, 0.4f, 0.15f));
            return m.Finish(name, 0.75f);
        }
        case EffectSound::ReviveBoard: {  // a rising swell that opens into a chord
            Mix m(0.9f);
            m.Add(Sweep(0, 0.5f, 300, 900, Wave::Triangle, 0.6f, 0, 0.1f));
            for (float n : {84.f, 88.f, 91.f}) m.Add(Note(0.45f, 0.45f, n, Wave::Bell, 0.4f, 0.2f));
            return m.Finish(name, 0.75f);
        }
        case EffectSound::RevivePopup: {  // a two-note chime
            Mix m(0.55f);
            m.Add(Note(0, 0.3f, 81, Wave::Bell, 0.6f, 0.15f));
            m.Add(Note(0.15f, 0.4f, 88, Wave::Bell, 0.6f, 0.2f));
            return m.Finish(name, 0.7f);
        }
        case EffectSound::ScoreText: {  // a run of ticks climbing a little
            Mix m(0.62f);
            for (int i = 0; i < 6; ++i)
                m.Add(Sweep(0.1f * float(i), 0.04f, 1000.f + 40.f * float(i), 1000.f + 40.f * float(i),
                            Wave::Sine, 0.8f, 0.01f, 0.001f));
            return m.Finish(name, 0.55f);
        }
        case EffectSound::ShapeChange: {  // a quick swap, down then up
            Mix m(0.22f);
            m.Add(Note(0, 0.09f, 79, Wave::SoftSquare, 0.6f, 0.04f, 0.002f, 0.02f));
            m.Add(Note(0.1f, 0.12f, 84, Wave::SoftSquare, 0.6f, 0.05f, 0.002f, 0.02f));
            return m.Finish(name, 0.6f);
        }
        case EffectSound::ShapeRotate: {  // a short upward flick
            Mix m(0.1f);
            m.Add(Sweep(0, 0.1f, 600, 950, Wave::Sine, 1.0f, 0.04f));
            m.Add(Burst(0, 0.08f, 0.1f, 1500, 3000, 0.03f));
            return m.Finish(name, 0.6f);
        }
        case EffectSound::SpawnBoomBlock_1: {  // a wobbling charge-up
            Mix m(0.55f);
            Tone t = Sweep(0, 0.55f, 200, 800, Wave::Triangle, 0.8f, 0, 0.3f);
            t.vibratoHz = 8;
            t.vibratoSemis = 0.3f;
            t.release = 0.1f;
            m.Add(t);
            return m.Finish(name, 0.7f);
        }
        case EffectSound::SpawnBoomBlock_2: {  // the drop lands: a short crack with a glint
            Mix m(0.38f);
            m.Add(Burst(0, 0.3f, 0.8f, 5000, 800, 0.07f));
            m.Add(Sweep(0, 0.38f, 120, 70, Wave::Sine, 0.8f, 0.12f));
            m.Add(Note(0.02f, 0.3f, 84, Wave::Bell, 0.3f, 0.1f));
            return m.Finish(name, 0.8f);
        }
        case EffectSound::ShapeUnlock: {  // a rising arpeggio over a soft pad
            Mix m(1.1f);
            const float notes[] = {72, 76, 79, 83, 86};
            for (int i = 0; i < 5; ++i)
                m.Add(Note(0.1f * float(i), 1.0f - 0.1f * float(i), notes[i], Wave::Bell, 0.55f, 0.3f));
            m.Add(Note(0, 1.1f, 60, Wave::Triangle, 0.25f, 0, 0.2f, 0.3f));
            return m.Finish(name, 0.75f);
        }
        case EffectSound::HighScorePopup: {  // a chord stab with a shimmer on top
            Mix m(1.2f);
            for (float n : {77.f, 81.f, 84.f})
                m.Add(Note(0, 0.9f, n, Wave::SoftSquare, 0.35f, 0.25f, 0.005f, 0.1f));
            m.Add(Note(0.2f, 1.0f, 93, Wave::Bell, 0.35f, 0.25f));
            m.Add(Note(0.3f, 0.9f, 96, Wave::Bell, 0.3f, 0.25f));
            return m.Finish(name, 0.75f);
        }
        case EffectSound::LayerClear: {  // a glassy crack
            Mix m(0.2f);
            m.Add(Sweep(0, 0.2f, 2100, 2100, Wave::Sine, 0.6f, 0.03f, 0.001f));
            m.Add(Sweep(0, 0.15f, 3150, 3150, Wave::Sine, 0.35f, 0.02f, 0.001f));
            m.Add(Burst(0, 0.08f, 0.3f, 9000, 6000, 0.015f));
            m.Add(Sweep(0, 0.2f, 1400, 700, Wave::Sine, 0.4f, 0.05f));
            return m.Finish(name, 0.6f);
        }
        case EffectSound::GaugeEffect: {  // a soft rising blip with its octave
            Mix m(0.28f);
            m.Add(Sweep(0, 0.28f, 500, 1000, Wave::Sine, 0.8f, 0.1f, 0.02f));
            m.Add(Sweep(0, 0.28f, 1000, 2000, Wave::Sine, 0.25f, 0.08f, 0.02f));
            return m.Finish(name, 0.6f);
        }
        case EffectSound::FillBlock: {  // a small pop
            Mix m(0.11f);
            m.Add(Sweep(0, 0.11f, 900, 500, Wave::Sine, 1.0f, 0.03f, 0.002f));
            return m.Finish(name, 0.6f);
        }
        case EffectSound::DailyCoin: {  // the coin: a short note jumping up a fourth
            Mix m(0.5f);
            m.Add(Note(0, 0.08f, 83, Wave::SoftSquare, 0.5f, 0.05f, 0.002f, 0.01f));
            m.Add(Note(0.08f, 0.42f, 88, Wave::SoftSquare, 0.5f, 0.15f, 0.002f, 0.05f));
            return m.Finish(name, 0.6f);
        }
        case EffectSound::ToastCoin: {  // a single bright ding
            Mix m(0.26f);
            m.Add(Note(0, 0.26f, 88, Wave::Bell, 0.7f, 0.08f));
            m.Add(Note(0.04f, 0.22f, 95, Wave::Bell, 0.35f, 0.05f));
            return m.Finish(name, 0.6f);
        }
    }
    return nullptr;
}

engine::AudioClipPtr MakeMusicClip(const std::stop_token& stop) {
    // 80 beats a minute, four beats a bar, two bars per chord: Cmaj7, Am7, Fmaj7, G
    constexpr float beat = 0.75f;
    constexpr float loop = SoundSynth::kMusicSeconds;
    Mix m(loop + 2.f, &stop);
    // asking to stop is noticed within a few thousand samples of a voice
    auto add = [&m](const Tone& t) {
        m.Add(t);
        return !m.Stopped();
    };
    const std::array<std::array<float, 4>, 4> chords = {{
        {60, 64, 67, 71},
        {57, 60, 64, 67},
        {53, 57, 60, 64},
        {55, 59, 62, 67},
    }};
    for (int c = 0; c < 4; ++c) {
        const float t0 = float(c) * 8 * beat;
        for (float n : chords[c])
            if (!add(Note(t0, 8 * beat + 0.4f, n, Wave::Triangle, 0.07f, 0, 0.6f, 0.8f))) return nullptr;
        const float root = chords[c][0] - 12;
        for (int b = 0; b < 4; ++b)
            if (!add(Note(t0 + float(b) * 2 * beat, 1.6f, root, Wave::Sine, 0.22f, 0.8f, 0.02f, 0.3f)))
                return nullptr;
        // a slow arpeggio of the chord's tones an octave up, on the off-beats
        for (int b = 0; b < 8; ++b)
            if (!add(Note(t0 + (float(b) + 0.5f) * beat, 0.7f, chords[c][b % 4] + 12, Wave::Bell, 0.05f,
                          0.25f)))
                return nullptr;
    }
    struct MelodyNote {
        float beat, len, midi;
    };
    const MelodyNote melody[] = {
        {0, 2, 76},  {2, 1, 79},  {3, 1, 81},  {4, 3, 79},  {7, 1, 76},  {8, 2, 72},  {10, 1, 76},
        {11, 1, 74}, {12, 3, 72}, {15, 1, 69}, {16, 2, 69}, {18, 1, 72}, {19, 1, 74}, {20, 2, 76},
        {22, 1, 74}, {23, 1, 72}, {24, 2, 74}, {26, 2, 79}, {28, 4, 74},
    };
    for (const auto& n : melody) {
        Tone t = Note(n.beat * beat, n.len * beat, n.midi, Wave::Sine, 0.14f, 0, 0.05f, 0.2f);
        t.vibratoHz = 5;
        t.vibratoSemis = 0.08f;
        if (!add(t)) return nullptr;
    }
    m.WrapTo(loop);
    return m.Finish("Main", 0.6f, false);
}

// A clip is made outside the lock, so a long synthesis on one thread never holds up a short
// one on another; when two threads make the same clip at once the first one kept is shared.
struct Cache {
    std::mutex lock;
    std::array<engine::AudioClipPtr, EffectSoundCount> effects;
    engine::AudioClipPtr music;
};

// Never destroyed: a worker still making a clip while the process exits finds it alive.
Cache& TheCache() {
    static Cache* c = new Cache();
    return *c;
}

engine::AudioClipPtr Keep(engine::AudioClipPtr& slot, engine::AudioClipPtr made) {
    std::lock_guard<std::mutex> g(TheCache().lock);
    if (!slot) slot = std::move(made);
    return slot;
}

}  // namespace

engine::AudioClipPtr SoundSynth::MakeEffect(EffectSound effSound) {
    return MakeEffectClip(effSound);
}

engine::AudioClipPtr SoundSynth::MakeMusic(const std::stop_token& stop) {
    return MakeMusicClip(stop);
}

engine::AudioClipPtr SoundSynth::Effect(EffectSound effSound) {
    const int i = static_cast<int>(effSound);
    if (i < 0 || i >= EffectSoundCount) return nullptr;
    Cache& c = TheCache();
    auto& slot = c.effects[size_t(i)];
    {
        std::lock_guard<std::mutex> g(c.lock);
        if (slot) return slot;
    }
    return Keep(slot, MakeEffectClip(effSound));
}

engine::AudioClipPtr SoundSynth::Music() {
    return Music(std::stop_token{});
}

engine::AudioClipPtr SoundSynth::Music(const std::stop_token& stop) {
    Cache& c = TheCache();
    {
        std::lock_guard<std::mutex> g(c.lock);
        if (c.music) return c.music;
    }
    auto made = MakeMusicClip(stop);
    if (!made) return nullptr;
    return Keep(c.music, std::move(made));
}

}  // namespace KQ
