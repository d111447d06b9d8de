#pragma once
// Plays the one background music track and the game's short sound effects, and keeps the
// player's two switches (music, effects) in the saved user record. Other code names an
// EffectSound; nobody else handles sound clips. The clips are made by SoundSynth on a worker
// thread started by InitSoundManager, so start-up does not wait for them: an effect asked for
// before the worker made it is made on the spot (the same samples), and music asked for before
// it is ready starts at the first frame after it is, if it is still wanted then.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <thread>

#include "engine/Audio.h"
#include "engine/Event.h"
#include "lib/Singleton.h"
#include "services/sound/EffectSound.h"
#include "services/sound/SoundType.h"

namespace KQ {

class SoundManager : public KQ::Util::Singleton<SoundManager> {
  public:
    SoundManager();
    /// Stops the worker and waits for it (a few milliseconds at most).
    ~SoundManager() override;

    /// Once at start-up, after the data manager: copies the two switches from the saved user
    /// record and starts making every effect and the music in the background. The music does
    /// not start here.
    void InitSoundManager();
    /// Blocks until the worker has made every sound; the music it made is then at hand
    /// (GetBgmClip), and music asked for meanwhile starts at the next frame.
    void WaitForSounds();

    /// Sets the switch here and in the saved user record, stores the record, then ApplySetting().
    void SetSound(SoundType soundType, bool isOn);
    /// Music on when its switch is on, else off.
    void ApplySetting();
    /// Starts the music when its switch is on and it is not playing; music not made yet starts
    /// as soon as it is.
    void PlayBGM();
    /// Stops the music, whatever the switch (music still being made will not start).
    void StopBGM();
    /// Pauses playing music when its switch is on (music still being made will wait for
    /// ResumeBGM).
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
    /// The music clip; nullptr until the worker has handed it over.
    const engine::AudioClipPtr& GetBgmClip() const { return bgmClip; }

    /// What makes the music on the worker (SoundSynth::Music unless replaced); it should
    /// return nullptr soon after its stop token is asked to stop. Set before InitSoundManager.
    using MusicSource = std::function<engine::AudioClipPtr(const std::stop_token&)>;
    void SetMusicSource(MusicSource source) { musicSource_ = std::move(source); }

    bool IsSFXOn() const { return isSFXOn; }
    bool IsBGMOn() const { return isBGMOn; }
    /// How many times an effect sound has played since start-up (the dump's "sounds").
    int PlayCount(EffectSound effSound) const;

    /// Starts music that was asked for once the worker has made it.
    void OnUpdate(float dt) override;

  private:
    /// What the worker hands over; shared with it, so it outlives whichever side ends first.
    struct Made;
    /// Music asked for while it is not made yet.
    enum class Waiting { None, Play, Paused };

    void PlayNow(EffectSound effSound);
    void PlayDelayed();
    void StartMaking();
    /// Asks the worker to stop and waits for it.
    void StopMaking();
    /// Takes the worker's music when it is done; true when the clip is at hand.
    bool TakeBgm();

    mutable std::map<EffectSound, engine::AudioClipPtr> effectDic;
    std::deque<EffectSound> delayEffQueue;
    engine::AudioClipPtr bgmClip;
    bool isSFXOn = true;
    bool isBGMOn = true;
    std::map<EffectSound, int> playCounts_;
    engine::Subscription dumpSubscription_;
    MusicSource musicSource_;
    Waiting bgmWaiting_ = Waiting::None;
    std::shared_ptr<Made> made_;
    std::jthread worker_;  // last: it stops and joins before the rest goes
};

}  // namespace KQ
