#include "engine/VideoPlayer.h"

#include <atomic>

namespace engine {

namespace {

std::atomic<VideoPlayer::Factory> g_factory{nullptr};

// The player of a build without a video backend: every source fails at once, so a view waiting
// for it gives up on the spot.
class NoVideoPlayer final : public VideoPlayer {
  public:
    void SetSource(const std::filesystem::path&) override { failed_ = true; }
    bool IsPrepared() const override { return false; }
    bool Failed() const override { return failed_; }
    void Play() override {}
    void Pause() override {}
    bool IsPlaying() const override { return false; }
    void SetLooping(bool) override {}
    void Update(float) override {}
    SpritePtr Frame() const override { return nullptr; }
    void Close() override { failed_ = false; }

  private:
    bool failed_ = false;
};

}  // namespace

void VideoPlayer::InstallFactory(Factory factory) {
    g_factory.store(factory);
}

std::unique_ptr<VideoPlayer> VideoPlayer::Create() {
    if (const Factory make = g_factory.load())
        if (auto player = make()) return player;
    return std::make_unique<NoVideoPlayer>();
}

}  // namespace engine
