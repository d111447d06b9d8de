#pragma once
// Sound: one music channel and one effect channel that plays overlapping one-shots. Clips are
// PCM made by our own synthesiser. Without an audio device everything goes to a null device that
// still records what was played (tests read it).
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1..1
    float Seconds() const { return samples.empty() ? 0.f : float(samples.size()) / float(sampleRate); }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void PlayMusic(const AudioClipPtr& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;  // playing and not paused
    virtual bool IsMusicPaused() const = 0;
    virtual void PlayEffect(const AudioClipPtr& clip) = 0;
    virtual std::string Name() const = 0;

    /// The device in use (a NullAudioDevice until one is installed).
    static AudioDevice& Current();
    static void Install(std::unique_ptr<AudioDevice> device);
};

/// Plays nothing; remembers what it was asked to play.
class NullAudioDevice : public AudioDevice {
  public:
    void PlayMusic(const AudioClipPtr& clip, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override { return musicOn_ && !paused_; }
    bool IsMusicPaused() const override { return musicOn_ && paused_; }
    void PlayEffect(const AudioClipPtr& clip) override;
    std::string Name() const override { return "null"; }

    const std::vector<std::string>& PlayedEffects() const { return effects_; }
    int MusicStarts() const { return musicStarts_; }
    void ClearLog() {
        effects_.clear();
        musicStarts_ = 0;
    }

  private:
    static constexpr size_t kMaxRecordedEffects = 4096;
    std::vector<std::string> effects_;
    bool musicOn_ = false, paused_ = false;
    int musicStarts_ = 0;
};

}  // namespace engine
