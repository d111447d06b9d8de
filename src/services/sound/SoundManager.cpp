#include "services/sound/SoundManager.h"

#include <string>

#include "engine/Engine.h"

namespace KQ {

SoundManager::SoundManager() {
    for (int i = 0; i < EffectSoundCount; ++i) {
        const auto s = static_cast<EffectSound>(i);
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = std::string(EffectSoundName(s));
        effectDic[s] = std::move(clip);
    }
}

void SoundManager::PlayEffect(EffectSound effSound, float delay) {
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
    return it == effectDic.end() ? none : it->second;
}

void SoundManager::SetEffectClip(EffectSound effSound, engine::AudioClipPtr clip) {
    effectDic[effSound] = std::move(clip);
}

void SoundManager::PlayNow(EffectSound effSound) {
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
