#include "engine/media/AvVideoPlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/Log.h"

namespace engine::media {

namespace {

constexpr int kIoBufferBytes = 32 * 1024;
constexpr int kPollMs = 50;

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The file is read by us, not by the library's own file access: a read that has nothing yet (a
// pipe, a file still being written) waits in short polls that look at the stop flag, so Close
// never waits on a stalled file.
struct Input {
    int fd = -1;
    const std::atomic<bool>* stop = nullptr;
};

int ReadInput(void* opaque, uint8_t* buf, int size) {
    auto* in = static_cast<Input*>(opaque);
    for (;;) {
        if (in->stop->load()) return AVERROR_EXIT;
        const ssize_t n = read(in->fd, buf, size_t(size));
        if (n > 0) return int(n);
        if (n == 0) return AVERROR_EOF;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return AVERROR(errno);
        pollfd p{in->fd, POLLIN, 0};
        poll(&p, 1, kPollMs);
    }
}

int64_t SeekInput(void* opaque, int64_t offset, int whence) {
    auto* in = static_cast<Input*>(opaque);
    if (whence & AVSEEK_SIZE) {
        struct stat st {};
        if (fstat(in->fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        return int64_t(st.st_size);
    }
    const off_t at = lseek(in->fd, off_t(offset), whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : int64_t(at);
}

int Interrupted(void* opaque) {
    return static_cast<const std::atomic<bool>*>(opaque)->load() ? 1 : 0;
}

// What the worker opened, freed in reverse order whatever way it leaves.
struct Decoder {
    Input input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;

    ~Decoder() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);  // leaves our own reader alone
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        if (input.fd >= 0) close(input.fd);
    }
};

}  // namespace

AvVideoPlayer::AvVideoPlayer() : shared_(std::make_unique<Shared>()) {
    // the library's own lines stay out of the game's output: Failed() says why in the log
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
}

AvVideoPlayer::~AvVideoPlayer() {
    Close();
}

void AvVideoPlayer::Close() {
    if (worker_.joinable()) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stop = true;
        }
        shared_->changed.notify_all();
        worker_.join();
    }
    shared_ = std::make_unique<Shared>();  // the worker is gone: its frames and buffers with it
    sprite_.reset();
    clock_ = shownTime_ = 0;
    playing_ = false;
    sourceSet_ = false;
    failureLogged_ = false;
}

void AvVideoPlayer::SetSource(const std::filesystem::path& file) {
    Close();
    sourceSet_ = true;
    source_ = file;
    shared_->looping = looping_;
    prepareDeadline_ =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(prepareTimeout_));
    worker_ = std::thread(&AvVideoPlayer::Worker, this, file, maxWidth_, maxHeight_);
}

void AvVideoPlayer::SetMaxSize(int width, int height) {
    maxWidth_ = std::max(width, 0);
    maxHeight_ = std::max(height, 0);
}

void AvVideoPlayer::Adopt() const {
    if (sprite_ || !sourceSet_) return;
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    // awaiting frames, the first one is awaited too: a run with fixed frame times then finds
    // the video prepared on the same frame every time
    if (waitForFrames_)
        s.changed.wait_until(lock, prepareDeadline_, [&] { return s.firstSprite || s.failed || s.stop; });
    if (s.firstSprite) sprite_ = std::move(s.firstSprite);
}

bool AvVideoPlayer::IsPrepared() const {
    Adopt();
    return sprite_ != nullptr;
}

bool AvVideoPlayer::Failed() const {
    if (!sourceSet_ || IsPrepared()) return false;
    std::string why;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->failed) {
            why = shared_->failure;
        } else if (std::chrono::steady_clock::now() >= prepareDeadline_) {
            // no first frame in time: the worker stops at its next look at the flag
            shared_->stop = true;
            why = "no first frame in time";
        } else {
            return false;
        }
    }
    shared_->changed.notify_all();
    if (!failureLogged_) {
        // said here, on the game thread, rather than by the worker
        Log::Warning("video " + source_.string() + ": " + why);
        failureLogged_ = true;
    }
    return true;
}

SpritePtr AvVideoPlayer::Frame() const {
    Adopt();
    return sprite_;
}

void AvVideoPlayer::Play() {
    if (sourceSet_ && !Failed()) playing_ = true;
}

void AvVideoPlayer::Pause() {
    playing_ = false;
}

void AvVideoPlayer::SetLooping(bool looping) {
    looping_ = looping;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->looping = looping;
    }
    shared_->changed.notify_all();
}

double AvVideoPlayer::Position() const {
    std::lock_guard lock(shared_->mutex);
    const double round = shared_->roundLength;
    return round > 0 ? std::fmod(clock_, round) : clock_;
}

AvVideoPlayer::DecodeStats AvVideoPlayer::Stats() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->stats;
}

void AvVideoPlayer::Update(float dt) {
    if (!playing_ || !IsPrepared()) return;
    clock_ += std::max(0.f, dt);
    constexpr double kSlack = 1e-6;  // a frame due exactly now is shown now
    Shared& s = *shared_;
    Decoded due;
    bool haveDue = false;
    {
        std::unique_lock lock(s.mutex);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        for (;;) {
            while (!s.queue.empty() && s.queue.front().time <= clock_ + kSlack) {
                if (haveDue) s.spare.push_back(std::move(due.rgba));
                due = std::move(s.queue.front());
                s.queue.pop_front();
                haveDue = true;
            }
            // the next frame is queued (not yet due), or none will come: the newest due one is right
            if (!s.queue.empty() || s.ended || s.failed || s.stop || !waitForFrames_) break;
            s.changed.notify_all();
            if (s.changed.wait_until(lock, giveUp) == std::cv_status::timeout) break;
        }
        if (haveDue) {
            sprite_->rgba.swap(due.rgba);
            ++sprite_->revision;
            shownTime_ = due.time;
            s.spare.push_back(std::move(due.rgba));
        }
        if (s.ended && s.queue.empty() && !s.looping && clock_ >= s.roundLength) playing_ = false;
    }
    if (haveDue) s.changed.notify_all();
}

void AvVideoPlayer::Worker(std::filesystem::path file, int maxWidth, int maxHeight) {
    Shared& s = *shared_;
    const double cpuStart = ThreadCpuSeconds();
    double cpuCounted = cpuStart;
    auto countCpu = [&](int64_t frames) {  // under the lock
        const double now = ThreadCpuSeconds();
        s.stats.cpuSeconds += now - cpuCounted;
        s.stats.frames += frames;
        cpuCounted = now;
    };
    auto fail = [&](const std::string& why) {
        std::lock_guard lock(s.mutex);
        s.failed = true;
        s.failure = why;
        countCpu(0);
        s.changed.notify_all();
    };

    Decoder d;
    d.input.stop = &s.stop;
    d.input.fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (d.input.fd < 0) return fail(std::string("cannot open: ") + std::strerror(errno));
    auto* ioBuffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!ioBuffer) return fail("out of memory");
    d.io = avio_alloc_context(ioBuffer, kIoBufferBytes, 0, &d.input, &ReadInput, nullptr, &SeekInput);
    if (!d.io) {
        av_free(ioBuffer);
        return fail("out of memory");
    }
    d.format = avformat_alloc_context();
    if (!d.format) return fail("out of memory");
    d.format->pb = d.io;
    d.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    d.format->interrupt_callback = {&Interrupted, const_cast<std::atomic<bool>*>(&s.stop)};
    if (avformat_open_input(&d.format, nullptr, nullptr, nullptr) < 0) {
        d.format = nullptr;  // freed by the failed open
        return fail("not a video file");
    }
    if (avformat_find_stream_info(d.format, nullptr) < 0) return fail("no stream information");
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec) return fail("no video stream this build decodes");
    AVStream* stream = d.format->streams[index];
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) return fail("only a cover picture");
    for (unsigned i = 0; i < d.format->nb_streams; ++i)
        if (int(i) != index) d.format->streams[i]->discard = AVDISCARD_ALL;  // muted: sound is skipped unread
    const int srcW = stream->codecpar->width, srcH = stream->codecpar->height;
    if (srcW <= 0 || srcH <= 0 || srcW > kMaxSide || srcH > kMaxSide) return fail("unplayable picture size");

    d.codec = avcodec_alloc_context3(codec);
    if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0) return fail("no decoder");
    d.codec->thread_count = 1;  // one core per player, the game keeps the rest
    if (avcodec_open2(d.codec, codec, nullptr) < 0) return fail("cannot open the decoder");
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.packet || !d.frame) return fail("out of memory");

    // the size frames are made at: the video's, or fitted into the largest one asked for
    int outW = srcW, outH = srcH;
    if (maxWidth > 0 && maxHeight > 0 && (srcW > maxWidth || srcH > maxHeight)) {
        const double scale = std::min(double(maxWidth) / srcW, double(maxHeight) / srcH);
        outW = std::max(1, int(std::lround(srcW * scale)));
        outH = std::max(1, int(std::lround(srcH * scale)));
    }
    const size_t frameBytes = size_t(outW) * size_t(outH) * 4;

    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    const double frameLength = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;
    const double timeBase = av_q2d(stream->time_base);
    const int64_t startTs = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;

    bool havePublished = false;
    int64_t firstPts = AV_NOPTS_VALUE;
    double roundBase = 0;  // the clock time the current round starts at
    double lastTime = -1;  // of the last frame made, on the clock
    int framesThisRound = 0;

    // converts d.frame into a buffer and hands it over; false = stop
    auto deliver = [&]() -> bool {
        const int64_t pts = d.frame->best_effort_timestamp;
        double t;
        if (pts != AV_NOPTS_VALUE) {
            if (firstPts == AV_NOPTS_VALUE) firstPts = pts;
            t = roundBase + double(pts - firstPts) * timeBase;
        } else {
            t = lastTime < 0 ? roundBase : lastTime + frameLength;
        }
        t = std::max(t, lastTime < 0 ? t : lastTime + 1e-4);  // strictly later than the one before
        std::vector<uint8_t> rgba;
        {
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock, [&] { return s.stop || s.queue.size() < kQueued; });
            if (s.stop) return false;
            if (!s.spare.empty()) {
                rgba = std::move(s.spare.back());
                s.spare.pop_back();
            }
        }
        rgba.resize(frameBytes);
        d.scaler =
            sws_getCachedContext(d.scaler, d.frame->width, d.frame->height, AVPixelFormat(d.frame->format),
                                 outW, outH, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!d.scaler) return false;
        uint8_t* planes[4] = {rgba.data(), nullptr, nullptr, nullptr};
        int pitches[4] = {outW * 4, 0, 0, 0};
        sws_scale(d.scaler, d.frame->data, d.frame->linesize, 0, d.frame->height, planes, pitches);
        lastTime = t;
        ++framesThisRound;
        std::lock_guard lock(s.mutex);
        countCpu(1);
        if (!havePublished) {
            // the first frame is the sprite itself: shown as soon as the player is prepared
            auto sprite = std::make_shared<Sprite>();
            sprite->width = outW;
            sprite->height = outH;
            sprite->rgba = std::move(rgba);
            s.firstSprite = std::move(sprite);
            havePublished = true;
        } else {
            s.queue.push_back({t, std::move(rgba)});
        }
        s.changed.notify_all();
        return true;
    };
    // every frame the decoder has ready; false = stop or a broken conversion
    auto drain = [&]() -> bool {
        for (;;) {
            const int r = avcodec_receive_frame(d.codec, d.frame);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return true;  // a broken frame is skipped
            const bool ok = deliver();
            av_frame_unref(d.frame);
            if (!ok) return false;
        }
    };

    for (;;) {
        const int r = av_read_frame(d.format, d.packet);
        if (s.stop) return;
        if (r >= 0) {
            if (d.packet->stream_index == index) {
                avcodec_send_packet(d.codec, d.packet);  // a broken packet only loses its frame
            }
            av_packet_unref(d.packet);
            if (!drain()) return;
            continue;
        }
        // the end (or a read error, which ends the round just the same): the decoder's last frames
        avcodec_send_packet(d.codec, nullptr);
        if (!drain()) return;
        if (!havePublished) return fail("no frame could be decoded");
        const double roundLength = lastTime + frameLength - roundBase;
        std::unique_lock lock(s.mutex);
        if (s.roundLength == 0) s.roundLength = roundLength;
        countCpu(0);
        // looping needs a way back to the start and a round that made frames at all
        const bool canLoop = (d.format->pb->seekable & AVIO_SEEKABLE_NORMAL) != 0 && framesThisRound > 0;
        if (!canLoop) {
            s.ended = true;
            s.changed.notify_all();
            return;
        }
        if (!s.looping) {
            s.ended = true;
            s.changed.notify_all();
            s.changed.wait(lock, [&] { return s.stop || s.looping; });
            if (s.stop) return;
            s.ended = false;
        }
        lock.unlock();
        if (av_seek_frame(d.format, index, startTs, AVSEEK_FLAG_BACKWARD) < 0) {
            std::lock_guard again(s.mutex);
            s.ended = true;
            s.changed.notify_all();
            return;
        }
        avcodec_flush_buffers(d.codec);
        roundBase += roundLength;
        framesThisRound = 0;
    }
}

}  // namespace engine::media
