/*
 * Plays clips through SDL_mixer, with one channel kept for music and the others shared by effects.
 * TryOpen yields a device only when every step of opening succeeds, and otherwise undoes what it
 * started and returns null. Both play calls go through ChunkFor, which converts a clip's mono
 * float samples to the device's format once and caches the result by clip address. The cache holds
 * clips weakly, so stale entries are swept out on later lookups.
 */
#include "engine/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine::sdl {

namespace {

constexpr int kMusicChannel = 0;  // reserved: effects never take it
constexpr int kChannels = 16;

// Whether this machine could have a sound output at all. Opening ALSA without a card costs a
// tenth of a second and a screen of complaints on stderr, so we look first.
bool MaySoundExist() {
#ifdef __linux__
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && *driver) return true;  // asked for by name: let SDL decide
    // The error-code overloads don't throw, so a path that can't be examined counts as absent.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* pulse = std::getenv("PULSE_SERVER"); pulse && *pulse) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        const std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::TryOpen() {
    if (!MaySoundExist()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The device may have opened with other settings than requested, so conversions use the values
    // it reports.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // Reserves the first channel, number 0, so a play request for channel -1 picks from 1 to 15.
    Mix_ReserveChannels(1);
    return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(rate, format, channels));
}

SdlAudioDevice::SdlAudioDevice(int rate, unsigned short format, int channels)
    : rate_(rate), format_(format), channels_(channels) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Playback stops before the chunks go, since the mixer reads straight from the sample buffers
    // they point to. The chunks must also be freed while the mixer is still open.
    Mix_HaltChannel(-1);
    for (auto& [key, c] : chunks_) Mix_FreeChunk(c->chunk);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::ChunkFor(const AudioClipPtr& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    DropUnusedChunks();
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) {
        // An expired or different clip fails this comparison, so a match on the address alone is
        // never enough.
        if (it->second->clip.lock() == clip) return it->second->chunk;
        // the address was reused by a different clip: convert afresh
        Mix_FreeChunk(it->second->chunk);
        chunks_.erase(it);
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, clip->sampleRate, format_, Uint8(channels_), rate_) < 0)
        return nullptr;
    auto conv = std::make_unique<Converted>();
    conv->clip = clip;
    const size_t inBytes = clip->samples.size() * sizeof(float);
    cvt.len = int(inBytes);
    // Conversion happens in place and may need more room than input or output, hence len_mult. For
    // example, 1000 mono floats fill 4000 bytes; afterwards len_cvt gives the real size and the
    // buffer is trimmed to it.
    conv->pcm.resize(inBytes * size_t(cvt.len_mult));
    std::memcpy(conv->pcm.data(), clip->samples.data(), inBytes);
    if (cvt.needed) {
        cvt.buf = conv->pcm.data();
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        conv->pcm.resize(size_t(cvt.len_cvt));
    }
    // The chunk points into pcm without copying it, so pcm must not be resized from here on and
    // must outlive the chunk. Moving the owning pointer into the map leaves the buffer in place.
    conv->chunk = Mix_QuickLoad_RAW(conv->pcm.data(), Uint32(conv->pcm.size()));
    if (!conv->chunk) return nullptr;
    Mix_Chunk* chunk = conv->chunk;
    chunks_[clip.get()] = std::move(conv);
    return chunk;
}

void SdlAudioDevice::DropUnusedChunks() {
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        bool playing = false;
        // A chunk still sounding on some channel is kept even after its clip is gone, and goes in
        // a later sweep.
        for (int ch = 0; ch < kChannels && !playing; ++ch)
            playing = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second->chunk;
        if (it->second->clip.expired() && !playing) {
            Mix_FreeChunk(it->second->chunk);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlAudioDevice::PlayMusic(const AudioClipPtr& clip, bool loop) {
    // Halting first means an unusable clip just leaves the music silent.
    Mix_HaltChannel(kMusicChannel);
    if (Mix_Chunk* c = ChunkFor(clip)) Mix_PlayChannel(kMusicChannel, c, loop ? -1 : 0);
}

void SdlAudioDevice::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
}

void SdlAudioDevice::PauseMusic() {
    Mix_Pause(kMusicChannel);
}

void SdlAudioDevice::ResumeMusic() {
    Mix_Resume(kMusicChannel);
}

bool SdlAudioDevice::IsMusicPlaying() const {
    // The mixer counts a paused channel as playing, so both states must be checked.
    return Mix_Playing(kMusicChannel) && !Mix_Paused(kMusicChannel);
}

bool SdlAudioDevice::IsMusicPaused() const {
    return Mix_Playing(kMusicChannel) && Mix_Paused(kMusicChannel);
}

// When all effect channels are busy the new sound is dropped, and none is cut off.
void SdlAudioDevice::PlayEffect(const AudioClipPtr& clip) {
    // -1: the first free channel that is not reserved for music
    if (Mix_Chunk* c = ChunkFor(clip)) Mix_PlayChannel(-1, c, 0);
}

}  // namespace engine::sdl
