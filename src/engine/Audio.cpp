#include "engine/Audio.h"

namespace engine {

namespace {
std::unique_ptr<AudioDevice>& Slot() {
    static std::unique_ptr<AudioDevice> device = std::make_unique<NullAudioDevice>();
    return device;
}
}  // namespace

AudioDevice& AudioDevice::Current() {
    return *Slot();
}

void AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    Slot() = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void NullAudioDevice::PlayMusic(const AudioClipPtr& clip, bool /*loop*/) {
    if (!clip) return;
    musicOn_ = true;
    paused_ = false;
    ++musicStarts_;
}

void NullAudioDevice::StopMusic() {
    musicOn_ = false;
    paused_ = false;
}

void NullAudioDevice::PauseMusic() {
    if (musicOn_) paused_ = true;
}

void NullAudioDevice::ResumeMusic() {
    paused_ = false;
}

void NullAudioDevice::PlayEffect(const AudioClipPtr& clip) {
    if (!clip) return;
    // the record is for tests and the log; a long run without a sound device keeps the latest
    if (effects_.size() >= kMaxRecordedEffects)
        effects_.erase(effects_.begin(), effects_.begin() + kMaxRecordedEffects / 2);
    effects_.push_back(clip->name);
}

}  // namespace engine
