/*
 * Checks the synthesised sounds by measurement, without playing them. Each clip is reduced to a
 * few figures: length, peak, loudness, rate of zero crossings and spread of energy over time. The
 * effects are held to limits on these and compared in pairs, while the music is also checked for
 * silent stretches and for the join of its loop.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "services/sound/SoundSynth.h"

namespace {

using KQ::EffectSound;
using KQ::SoundSynth;

// The crossing rate stands in for pitch: a steady 440 Hz tone changes sign about 880 times a
// second.
struct Features {
    float seconds = 0, peak = 0, rms = 0, crossingsPerSecond = 0;
    std::array<float, 4> quarterEnergy{};  // share of the energy in each quarter of the clip
};

// Needs a clip with samples that are not all zero, since it divides by the sample count, the
// length and the total energy.
Features Measure(const engine::AudioClip& c) {
    Features f;
    f.seconds = c.Seconds();
    double sum = 0;
    int crossings = 0;
    const size_t n = c.samples.size();
    for (size_t i = 0; i < n; ++i) {
        const float v = c.samples[i];
        f.peak = std::max(f.peak, std::fabs(v));
        sum += double(v) * v;
        // With 1000 samples, sample 249 falls in quarter 0, 250 in quarter 1 and 999 in quarter 3.
        f.quarterEnergy[std::min<size_t>(3, i * 4 / n)] += v * v;
        if (i > 0 && (c.samples[i - 1] < 0) != (v < 0)) ++crossings;
    }
    f.rms = float(std::sqrt(sum / double(n)));
    f.crossingsPerSecond = float(crossings) / f.seconds;
    // Shares add up to about 1, so loudness alone does not make two shapes differ.
    for (auto& q : f.quarterEnergy) q = float(q / sum);
    return f;
}

TEST(SoundSynthTest, EveryEffectIsAudibleUnclippedAndStartsAndEndsQuietly) {
    for (int i = 0; i < KQ::EffectSoundCount; ++i) {
        const auto s = static_cast<EffectSound>(i);
        const auto clip = SoundSynth::Effect(s);
        const std::string name(KQ::EffectSoundName(s));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, SoundSynth::kSampleRate);
        // Fatal on failure, because Measure and the front and back reads below need samples.
        ASSERT_GT(clip->Seconds(), 0.03f) << name;
        EXPECT_LT(clip->Seconds(), 2.f) << name;
        // Checked before measuring, since std::max(peak, NaN) keeps the old peak and would hide a
        // bad sample.
        for (float v : clip->samples) ASSERT_TRUE(std::isfinite(v)) << name;
        const Features f = Measure(*clip);
        EXPECT_GT(f.peak, 0.3f) << name;
        EXPECT_LE(f.peak, 0.95f) << name;
        EXPECT_GT(f.rms, 0.03f) << name;
        // no click at either end
        EXPECT_LT(std::fabs(clip->samples.front()), 0.01f) << name;
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f) << name;
    }
    EXPECT_EQ(SoundSynth::Effect(static_cast<EffectSound>(KQ::EffectSoundCount)), nullptr);
}

TEST(SoundSynthTest, EffectsDifferPairwiseInLengthPitchOrShape) {
    std::vector<Features> all;
    for (int i = 0; i < KQ::EffectSoundCount; ++i)
        all.push_back(Measure(*SoundSynth::Effect(static_cast<EffectSound>(i))));
    for (int a = 0; a < KQ::EffectSoundCount; ++a) {
        for (int b = a + 1; b < KQ::EffectSoundCount; ++b) {
            const Features& x = all[size_t(a)];
            const Features& y = all[size_t(b)];
            // Relative to the longer clip: 1.0 s against 0.85 s differs, 1.0 s against 0.95 s does
            // not.
            const bool lengthDiffers =
                std::fabs(x.seconds - y.seconds) > 0.1f * std::max(x.seconds, y.seconds);
            const bool pitchDiffers = std::fabs(x.crossingsPerSecond - y.crossingsPerSecond) >
                                      0.1f * std::max(x.crossingsPerSecond, y.crossingsPerSecond);
            float shape = 0;
            // Runs from 0 to 2. Even quarters of 0.25 against 0.4, 0.3, 0.2, 0.1 give 0.4, well
            // over the limit.
            for (size_t q = 0; q < 4; ++q) shape += std::fabs(x.quarterEnergy[q] - y.quarterEnergy[q]);
            EXPECT_TRUE(lengthDiffers || pitchDiffers || shape > 0.2f)
                << KQ::EffectSoundName(static_cast<EffectSound>(a)) << " vs "
                << KQ::EffectSoundName(static_cast<EffectSound>(b));
        }
    }
}

TEST(SoundSynthTest, MusicIsACalmSeamlessLoop) {
    const auto music = SoundSynth::Music();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name, "Main");
    EXPECT_NEAR(music->Seconds(), SoundSynth::kMusicSeconds, 0.01f);
    const Features f = Measure(*music);
    EXPECT_LE(f.peak, 0.95f);
    EXPECT_GT(f.rms, 0.05f);
    // sound all the way through: no silent second anywhere
    const size_t second = size_t(music->sampleRate);
    // Steps through whole seconds; a shorter remainder at the end is not measured.
    for (size_t start = 0; start + second <= music->samples.size(); start += second) {
        double e = 0;
        for (size_t i = start; i < start + second; ++i) e += double(music->samples[i]) * music->samples[i];
        EXPECT_GT(std::sqrt(e / double(second)), 0.02) << "second " << start / second;
    }
    // the end joins the start without a jump
    const auto& s = music->samples;
    // When the clip loops, its last sample is followed by its first, so this is the step heard at
    // the join. It is compared with the largest step between neighbours near the start.
    const float step = std::fabs(s.front() - s.back());
    float typical = 0;
    for (size_t i = 1; i < 2000; ++i) typical = std::max(typical, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(step, 2 * typical + 1e-3f);
    // the same clip is shared, not made again
    EXPECT_EQ(SoundSynth::Music(), music);
}

}  // namespace
