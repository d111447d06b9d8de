#pragma once
// Makes the game's sounds: every effect and the looping music track are synthesised from
// oscillators, envelopes and filtered noise when first asked for, then shared for the rest of
// the run (the clips never change). Any thread may ask; a clip is handed out only when whole.
#include <stop_token>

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
    /// The same music, made on the calling thread; nullptr (and nothing kept) when `stop` is
    /// asked for before it is finished, which it notices within a few milliseconds.
    static engine::AudioClipPtr Music(const std::stop_token& stop);

    /// A fresh clip every call, not shared: the same samples as Effect() and Music() hand out.
    static engine::AudioClipPtr MakeEffect(EffectSound effSound);
    static engine::AudioClipPtr MakeMusic(const std::stop_token& stop = {});

    /// Seconds of the music loop.
    static constexpr float kMusicSeconds = 24.f;
};

}  // namespace KQ
