#pragma once
// Plays the one background music track and the game's short sound effects, and keeps the
// player's two switches (music, effects) in the saved user record. Other code names an
// EffectSound; nobody else handles sound clips. The clips are made by SoundSynth.
#include <deque>
#include <map>

#include "engine/Audio.h"
#include "engine/Event.h"
#include "lib/Singleton.h"
#include "services/sound/EffectSound.h"
#include "services/sound/SoundType.h"

namespace KQ {

class SoundManager : public KQ::Util::Singleton<SoundManager> {
  public:
    SoundManager();

    /// Once at start-up, after the data manager: makes every effect and the music and copies
    /// the two switches from the saved user record. The music does not start here.
    void InitSoundManager();

    /// Sets the switch here and in the saved user record, stores the record, then ApplySetting().
    void SetSound(SoundType soundType, bool isOn);
    /// Music on when its switch is on, else off.
    void ApplySetting();
    /// Starts the music when its switch is on and it is not playing.
    void PlayBGM();
    /// Stops the music, whatever the switch.
    void StopBGM();
    /// Pauses playing music when its switch is on.
    void PauseBGM();
    /// Resumes paused music when its switch is on.
    void ResumeBGM();

    /// Nothing when effects are off. Plays the effect at once (delay 0) or after `delay`
    /// seconds of frame time; delayed effects play in the order they were asked for.
    void PlayEffect(EffectSound effSound, float delay = 0);

    /// The clip played for an effect; every member has one, named after the member.
    const engine::AudioClipPtr& GetEffectClip(EffectSound effSound) const;
    /// Replaces the clip of an effect; an empty clip plays nothing.
    void SetEffectClip(EffectSound effSound, engine::AudioClipPtr clip);
    /// The music clip (made by InitSoundManager or the first PlayBGM).
    const engine::AudioClipPtr& GetBgmClip() const { return bgmClip; }

    bool IsSFXOn() const { return isSFXOn; }
    bool IsBGMOn() const { return isBGMOn; }
    /// How many times an effect sound has played since start-up (the dump's "sounds").
    int PlayCount(EffectSound effSound) const;

  private:
    void PlayNow(EffectSound effSound);
    void PlayDelayed();
    void LoadBgm();

    mutable std::map<EffectSound, engine::AudioClipPtr> effectDic;
    std::deque<EffectSound> delayEffQueue;
    engine::AudioClipPtr bgmClip;
    bool isSFXOn = true;
    bool isBGMOn = true;
    std::map<EffectSound, int> playCounts_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ
