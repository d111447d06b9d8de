// The game's tests link before the engine's video player is part of the build: a weak player
// that fails every source stands in for it, and gives way to the engine's own once that is linked.
#include "engine/VideoPlayer.h"

namespace engine {

namespace {
class FailingVideoPlayer final : public VideoPlayer {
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

[[gnu::weak]] std::unique_ptr<VideoPlayer> VideoPlayer::Create() {
    return std::make_unique<FailingVideoPlayer>();
}

}  // namespace engine
