#pragma once
// Plays the game's sound effects on the audio device's effect channel. Other code names an
// EffectSound; nobody else handles sound clips.
#include <deque>
#include <map>

#include "engine/Audio.h"
#include "lib/Singleton.h"
#include "services/sound/EffectSound.h"
#include "services/sound/SoundType.h"

namespace KQ {

class SoundManager : public KQ::Util::Singleton<SoundManager> {
public:
    SoundManager();

    /// Plays the effect at once (delay 0) or after `delay` seconds of frame time; delayed
    /// effects play in the order they were asked for.
    void PlayEffect(EffectSound effSound, float delay = 0);

    /// The clip played for an effect; every member has one, named after the member.
    const engine::AudioClipPtr& GetEffectClip(EffectSound effSound) const;
    /// Replaces the clip of an effect (the sound maker hands in its clips here).
    void SetEffectClip(EffectSound effSound, engine::AudioClipPtr clip);

private:
    void PlayNow(EffectSound effSound);
    void PlayDelayed();

    std::map<EffectSound, engine::AudioClipPtr> effectDic;
    std::deque<EffectSound> delayEffQueue;
};

}  // namespace KQ
