/*
 * Makes the sounds on a worker thread and plays them from the game thread. The worker has
 * SoundSynth make each effect, then leaves the music in the shared Made record under its lock,
 * from where TakeBgm copies it into bgmClip. When PlayBGM finds no clip it notes the wish in
 * bgmWaiting_, and OnUpdate retries until the clip arrives, unless StopBGM or PauseBGM changes the
 * wish first. Delayed effects wait in a queue that timer callbacks empty one at a time.
 */
#include "services/sound/SoundManager.h"

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "engine/Engine.h"
#include "engine/StateDump.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundSynth.h"

namespace KQ {

struct SoundManager::Made {
    std::mutex lock;
    bool bgmDone = false;  // the music source returned (a stopped worker leaves bgm empty)
    engine::AudioClipPtr bgm;
};

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
    StopMaking();
}

void SoundManager::StopMaking() {
    // A joined thread is no longer joinable, so calling this again, or after WaitForSounds, does
    // nothing.
    if (!worker_.joinable()) return;
    worker_.request_stop();
    worker_.join();
}

void SoundManager::InitSoundManager() {
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json sounds = nlohmann::json::object();
        for (const auto& [sound, count] : playCounts_) sounds[std::string(EffectSoundName(sound))] = count;
        out["sounds"] = sounds;
    });
    const auto& sound = GameDataManager2::Instance()->userInfo_Cache.userSoundInfo;
    if (sound) {
        isBGMOn = sound->bgmOn;
        isSFXOn = sound->sfxOn;
    }
    StartMaking();
}

void SoundManager::StartMaking() {
    // made_ is not reset afterwards, so a manager starts its worker at most once.
    if (made_) return;
    // a run that ends without tearing the managers down (an early return from main) still
    // stops and joins the worker before the process goes
    static const bool joinAtExit = [] {
        // Registered once per process, as part of a static's initialiser. The handler looks the
        // manager up at exit instead of capturing this one, which may be gone by then.
        std::atexit([] {
            if (SoundManager* sm = Existing()) sm->StopMaking();
        });
        return true;
    }();
    (void)joinAtExit;
    made_ = std::make_shared<Made>();
    SetUpdateEnabled(true);
    MusicSource source =
        musicSource_ ? musicSource_ : [](const std::stop_token& stop) { return SoundSynth::Music(stop); };
    // The worker shares only `made` (and SoundSynth's own store) with the game thread. The
    // effects come first: they are short and a tap may want one at once; the music follows.
    worker_ = std::jthread([made = made_, source = std::move(source)](std::stop_token stop) {
#if defined(__linux__)
        pthread_setname_np(pthread_self(), "blockyard-sound");  // for profilers and debuggers
#endif
        // The token is checked before each effect, so a stop waits for no more than the one being
        // made.
        for (int i = 0; i < EffectSoundCount && !stop.stop_requested(); ++i)
            SoundSynth::Effect(static_cast<EffectSound>(i));
        engine::AudioClipPtr bgm;
        if (!stop.stop_requested()) bgm = source(stop);
        std::lock_guard<std::mutex> g(made->lock);
        made->bgm = std::move(bgm);
        // Also set after an early stop; bgm is then null unless the source had finished, and
        // TakeBgm reports no clip.
        made->bgmDone = true;
    });
}

void SoundManager::WaitForSounds() {
    StartMaking();
    // No stop is requested here, so the worker runs to its end before the clip is taken.
    if (worker_.joinable()) worker_.join();
    TakeBgm();
}

bool SoundManager::TakeBgm() {
    if (bgmClip) return true;
    if (!made_) return false;
    std::lock_guard<std::mutex> g(made_->lock);
    if (!made_->bgmDone) return false;
    bgmClip = made_->bgm;
    return bgmClip != nullptr;
}

void SoundManager::OnUpdate(float) {
    // The wish is tested first, so the lock is not touched on frames when no music is wanted.
    if (bgmWaiting_ == Waiting::Play && TakeBgm()) PlayBGM();
}

void SoundManager::SetSound(SoundType soundType, bool isOn) {
    if (soundType == SoundType::Bgm)
        isBGMOn = isOn;
    else
        isSFXOn = isOn;
    auto* data = GameDataManager2::Instance();
    auto& sound = data->userInfo_Cache.userSoundInfo;
    // A new record takes both current switches, so the one not being changed keeps its value.
    if (!sound) sound = std::make_shared<UserSoundInfo>(isBGMOn, isSFXOn);
    if (soundType == SoundType::Bgm)
        sound->bgmOn = isOn;
    else
        sound->sfxOn = isOn;
    data->SaveCache(DataType::UserInfo);
    ApplySetting();
}

void SoundManager::ApplySetting() {
    if (isBGMOn)
        PlayBGM();
    else
        StopBGM();
}

void SoundManager::PlayBGM() {
    auto& dev = engine::AudioDevice::Current();
    if (!isBGMOn || dev.IsMusicPlaying()) return;
    if (!TakeBgm()) {
        StartMaking();
        bgmWaiting_ = Waiting::Play;
        return;
    }
    bgmWaiting_ = Waiting::None;
    dev.PlayMusic(bgmClip, true);
}

void SoundManager::StopBGM() {
    bgmWaiting_ = Waiting::None;
    engine::AudioDevice::Current().StopMusic();
}

void SoundManager::PauseBGM() {
    auto& dev = engine::AudioDevice::Current();
    if (!isBGMOn) return;
    // Music still being made cannot be paused, so the wish turns to Paused, which OnUpdate ignores
    // until ResumeBGM calls PlayBGM.
    if (dev.IsMusicPlaying())
        dev.PauseMusic();
    else if (bgmWaiting_ == Waiting::Play)
        bgmWaiting_ = Waiting::Paused;
}

void SoundManager::ResumeBGM() {
    auto& dev = engine::AudioDevice::Current();
    if (!isBGMOn) return;
    if (dev.IsMusicPaused())
        dev.ResumeMusic();
    else if (bgmWaiting_ == Waiting::Paused)
        PlayBGM();
}

void SoundManager::PlayEffect(EffectSound effSound, float delay) {
    if (!isSFXOn) return;
    if (delay <= 0) {
        PlayNow(effSound);
        return;
    }
    delayEffQueue.push_back(effSound);
    // The callback plays the front of the queue, not a fixed effect: with A asked for at 2 s and
    // then B at 1 s, A plays after 1 s and B after 2 s.
    engine::Engine::Get().Invoke(this, "PlayDelayEffect", delay, [this] { PlayDelayed(); });
}

const engine::AudioClipPtr& SoundManager::GetEffectClip(EffectSound effSound) const {
    static const engine::AudioClipPtr none;
    auto it = effectDic.find(effSound);
    // A clip given to SetEffectClip is found here first, even an empty one, so it is not replaced
    // by a made clip.
    if (it != effectDic.end()) return it->second;
    // the worker's clip when it has made it already, else made here and now
    auto clip = SoundSynth::Effect(effSound);
    if (!clip) return none;
    // Map entries stay in place as others are added, so the returned reference remains valid.
    return effectDic.emplace(effSound, std::move(clip)).first->second;
}

void SoundManager::SetEffectClip(EffectSound effSound, engine::AudioClipPtr clip) {
    effectDic[effSound] = std::move(clip);
}

int SoundManager::PlayCount(EffectSound effSound) const {
    auto it = playCounts_.find(effSound);
    return it == playCounts_.end() ? 0 : it->second;
}

void SoundManager::PlayNow(EffectSound effSound) {
    // Counted before the clip is looked up, so an effect with an empty clip still adds one.
    ++playCounts_[effSound];
    const auto& clip = GetEffectClip(effSound);
    if (clip) engine::AudioDevice::Current().PlayEffect(clip);
}

void SoundManager::PlayDelayed() {
    if (delayEffQueue.empty()) return;
    const EffectSound s = delayEffQueue.front();
    delayEffQueue.pop_front();
    PlayNow(s);
}

}  // namespace KQ
