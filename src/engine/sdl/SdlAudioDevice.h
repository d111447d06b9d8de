#pragma once
// Sound through SDL_mixer: our PCM clips become mixer chunks in the device's format. Music is a
// clip looping on a reserved channel; effects overlap on the other channels.
#include <map>
#include <memory>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;

namespace engine::sdl {

class SdlAudioDevice : public AudioDevice {
  public:
    /// Opens the default sound output, or returns nullptr (quietly) when there is none.
    static std::unique_ptr<SdlAudioDevice> TryOpen();
    ~SdlAudioDevice() override;

    void PlayMusic(const AudioClipPtr& clip, bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override;
    bool IsMusicPaused() const override;
    void PlayEffect(const AudioClipPtr& clip) override;
    std::string Name() const override { return "sdl_mixer"; }

    int DeviceRate() const { return rate_; }
    int DeviceChannels() const { return channels_; }

  private:
    SdlAudioDevice(int rate, unsigned short format, int channels);
    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        std::vector<uint8_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip);
    void DropUnusedChunks();

    int rate_;
    unsigned short format_;
    int channels_;
    std::map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
};

}  // namespace engine::sdl
