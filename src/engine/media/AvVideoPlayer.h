#pragma once
// The video player of this build: libavformat / libavcodec / libswscale, muted (the file's
// sound is never decoded nor played).
//
// Threading. Each player owns one worker thread from SetSource to Close. The worker alone opens
// the file, decodes and converts frames to RGBA, and puts them in a queue of at most kQueued
// decoded frames, each with its time on the playing's clock; it never touches the sprite on
// show. The game thread alone runs the clock (Update), takes the frames that are due from the
// queue, swaps the newest one's pixels into the sprite it hands out and gives the old pixel
// buffer back to the worker for reuse. The queue, the spare buffers and the flags live in one
// Shared block behind one mutex; the worker's first frame goes out as a whole new sprite,
// published under that mutex, and the game thread owns it from then on. Close (and the
// destructor) raises the stop flag, which every blocking read and every wait of the worker
// checks at least every 50 ms, and joins the worker before anything it uses is freed.
//
// Memory: the sprite, the queue and the spare buffers hold at most kQueued + 2 frames.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/VideoPlayer.h"

namespace engine::media {

class AvVideoPlayer final : public VideoPlayer {
  public:
    /// Decoded frames waiting for their time.
    static constexpr size_t kQueued = 3;
    /// Videos wider or taller than this are refused.
    static constexpr int kMaxSide = 4096;

    AvVideoPlayer();
    ~AvVideoPlayer() override;
    AvVideoPlayer(const AvVideoPlayer&) = delete;
    AvVideoPlayer& operator=(const AvVideoPlayer&) = delete;

    void SetSource(const std::filesystem::path& file) override;
    bool IsPrepared() const override;
    bool Failed() const override;
    void Play() override;
    void Pause() override;
    bool IsPlaying() const override { return playing_; }
    void SetLooping(bool looping) override;
    void Update(float dt) override;
    SpritePtr Frame() const override;
    void Close() override;
    void SetMaxSize(int width, int height) override;

    /// How long the first frame may take after SetSource (wall time) before the source counts
    /// as failed (default 5 s): a file that never yields one must not keep a view waiting.
    void SetPrepareTimeout(double seconds) { prepareTimeout_ = seconds; }
    /// On: Update waits (up to a second) for the worker to decode the frame due at the new time
    /// rather than keep an older one on show, and the first look at IsPrepared, Failed or Frame
    /// waits (up to the time-out) for the first frame, so runs with fixed frame times show the
    /// same frames (headless screenshots, tests). Off (the default, a window): a frame never waits.
    void SetWaitForFrames(bool on) { waitForFrames_ = on; }
    /// Seconds played since the start of the current round of the video.
    double Position() const;

    /// The worker's own CPU time spent reading, decoding and converting, and the frames made.
    struct DecodeStats {
        double cpuSeconds = 0;
        int64_t frames = 0;
    };
    DecodeStats Stats() const;

  private:
    struct Decoded {
        double time = 0;  // on the playing's clock: a round later is the round's length later
        std::vector<uint8_t> rgba;
    };
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;  // a frame queued or taken, a flag changed
        std::atomic<bool> stop{false};
        bool looping = true;
        bool failed = false;
        std::string failure;                  // why, logged by the game thread
        bool ended = false;                   // no frame will follow the queued ones
        std::shared_ptr<Sprite> firstSprite;  // published once by the worker
        std::deque<Decoded> queue;
        std::vector<std::vector<uint8_t>> spare;
        double roundLength = 0;  // known once the worker reached the end the first time
        DecodeStats stats;
    };

    void Worker(std::filesystem::path file, int maxWidth, int maxHeight);
    /// Takes the first frame once the worker published it (game thread).
    void Adopt() const;

    std::unique_ptr<Shared> shared_;
    std::thread worker_;
    // the game thread's own
    mutable std::shared_ptr<Sprite> sprite_;
    double clock_ = 0;      // seconds played since the first frame, every round counted
    double shownTime_ = 0;  // the time of the frame on show
    bool playing_ = false;
    bool looping_ = true;
    bool waitForFrames_ = false;
    bool sourceSet_ = false;
    std::filesystem::path source_;
    mutable bool failureLogged_ = false;
    int maxWidth_ = 0, maxHeight_ = 0;
    double prepareTimeout_ = 5.0;
    std::chrono::steady_clock::time_point prepareDeadline_{};
};

}  // namespace engine::media
