#pragma once
// A video file played into a picture that an Image draws: the player prepares the file (opens
// it, finds its video stream, decodes the first frame), then plays it at game time, frame after
// frame, and shows the frame due now as a sprite.
//
//   auto player = engine::VideoPlayer::Create();
//   player->SetSource(dataDir / "crossVideo.mp4");   // prepares off the game thread
//   ... once player->IsPrepared(): player->Play(); each frame player->Update(dt);
//   image->SetSprite(player->Frame());
//
// Frame() hands out the same sprite for the whole playing: each new picture goes into it and
// counts up its revision, so the renderers refresh one texture instead of making one per frame.
// The engine holds only this interface; the media backend (engine/media) installs the real
// player at start-up. Without one every source fails at once.
#include <filesystem>
#include <memory>

#include "engine/Sprite.h"

namespace engine {

class VideoPlayer {
  public:
    virtual ~VideoPlayer() = default;

    /// Starts preparing `file` (a new source replaces the old one; the player is then paused).
    virtual void SetSource(const std::filesystem::path& file) = 0;
    /// The first frame is ready: Play shows it at once.
    virtual bool IsPrepared() const = 0;
    /// The file cannot be played (missing, not a video, broken): it never becomes prepared.
    virtual bool Failed() const = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() const = 0;
    /// Starts again at the end (on by default).
    virtual void SetLooping(bool looping) = 0;
    /// Advances a playing video by `dt` seconds of game time.
    virtual void Update(float dt) = 0;
    /// The frame on show (null before the first one is ready).
    virtual SpritePtr Frame() const = 0;
    /// Stops decoding and lets go of the file and every frame.
    virtual void Close() = 0;
    /// Frames of the next source are scaled down to fit `width` x `height` (aspect kept; never
    /// up): a banner shown small need not carry the video's full size. 0 = the video's own size.
    /// A player may ignore it.
    virtual void SetMaxSize(int width, int height) {
        (void)width;
        (void)height;
    }

    /// The installed player of this build.
    static std::unique_ptr<VideoPlayer> Create();
    using Factory = std::unique_ptr<VideoPlayer> (*)();
    /// What Create makes; nullptr = a player that fails every source.
    static void InstallFactory(Factory factory);
};

}  // namespace engine
