#pragma once
// Makes the game's sounds: every effect and the looping music track are synthesised from
// oscillators, envelopes and filtered noise when first asked for, then shared for the rest of
// the run (the clips never change).
#include "engine/Audio.h"
#include "services/sound/EffectSound.h"

namespace KQ {

class SoundSynth {
  public:
    static constexpr int kSampleRate = 44100;

    /// The clip of an effect, named after the member; nullptr for a value outside the list.
    static engine::AudioClipPtr Effect(EffectSound effSound);
    /// The music: a calm loop of a few chords, a bass and a melody; it loops without a seam.
    static engine::AudioClipPtr Music();

    /// Seconds of the music loop.
    static constexpr float kMusicSeconds = 24.f;
};

}  // namespace KQ
