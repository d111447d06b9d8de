#include "services/sound/SoundManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/Engine.h"
#include "engine/StateDump.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundSynth.h"

namespace KQ {

SoundManager::SoundManager() = default;

void SoundManager::InitSoundManager() {
    dumpSubscription_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json sounds = nlohmann::json::object();
        for (const auto& [sound, count] : playCounts_) sounds[std::string(EffectSoundName(sound))] = count;
        out["sounds"] = sounds;
    });
    for (int i = 0; i < EffectSoundCount; ++i) GetEffectClip(static_cast<EffectSound>(i));
    LoadBgm();
    const auto& sound = GameDataManager2::Instance()->userInfo_Cache.userSoundInfo;
    if (sound) {
        isBGMOn = sound->bgmOn;
        isSFXOn = sound->sfxOn;
    }
}

void SoundManager::LoadBgm() {
    if (!bgmClip) bgmClip = SoundSynth::Music();
}

void SoundManager::SetSound(SoundType soundType, bool isOn) {
    if (soundType == SoundType::Bgm)
        isBGMOn = isOn;
    else
        isSFXOn = isOn;
    auto* data = GameDataManager2::Instance();
    auto& sound = data->userInfo_Cache.userSoundInfo;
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
    LoadBgm();
    dev.PlayMusic(bgmClip, true);
}

void SoundManager::StopBGM() {
    engine::AudioDevice::Current().StopMusic();
}

void SoundManager::PauseBGM() {
    auto& dev = engine::AudioDevice::Current();
    if (isBGMOn && dev.IsMusicPlaying()) dev.PauseMusic();
}

void SoundManager::ResumeBGM() {
    auto& dev = engine::AudioDevice::Current();
    if (isBGMOn && dev.IsMusicPaused()) dev.ResumeMusic();
}

void SoundManager::PlayEffect(EffectSound effSound, float delay) {
    if (!isSFXOn) return;
    if (delay <= 0) {
        PlayNow(effSound);
        return;
    }
    delayEffQueue.push_back(effSound);
    engine::Engine::Get().Invoke(this, "PlayDelayEffect", delay, [this] { PlayDelayed(); });
}

const engine::AudioClipPtr& SoundManager::GetEffectClip(EffectSound effSound) const {
    static const engine::AudioClipPtr none;
    auto it = effectDic.find(effSound);
    if (it != effectDic.end()) return it->second;
    // made on first use; InitSoundManager makes them all up front
    auto clip = SoundSynth::Effect(effSound);
    if (!clip) return none;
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
