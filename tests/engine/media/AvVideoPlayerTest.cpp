#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "engine/DrawList.h"
#include "engine/headless/OffscreenRenderer.h"
#include "engine/media/AvVideoPlayer.h"
#include "engine/media/MediaBackend.h"
#include "engine/media/MediaFiles.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;
using engine::media::AvVideoPlayer;
using engine::media::Test::MediaFiles;

namespace {

class AvVideoPlayerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        files_ = new MediaFiles();
        colours_ = files_->Make("colours.mp4", engine::media::Test::kRedThenBlue);
        moving_ = files_->Make("moving.mp4", engine::media::Test::kTestPicture);
    }
    static void TearDownTestSuite() {
        delete files_;
        files_ = nullptr;
    }
    void SetUp() override { ASSERT_FALSE(colours_.empty() || moving_.empty()); }

    // a player on `file` that awaits its frames: prepared at the first look, as a run with fixed
    // frame times needs
    static std::unique_ptr<AvVideoPlayer> Prepared(const std::filesystem::path& file) {
        auto p = std::make_unique<AvVideoPlayer>();
        p->SetWaitForFrames(true);
        p->SetSource(file);
        EXPECT_TRUE(p->IsPrepared()) << file;
        return p;
    }
    static bool WaitFor(const std::function<bool()>& done, double seconds = 10) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // plays on to `seconds` of game time in tenths
    static void PlayTo(AvVideoPlayer& p, double seconds, double& at) {
        while (at + 1e-9 < seconds) {
            const double step = std::min(0.1, seconds - at);
            p.Update(float(step));
            at += step;
        }
    }
    static const uint8_t* Pixel(const Sprite& s, int x, int y) {
        return &s.rgba[(size_t(y) * s.width + x) * 4];
    }
    static bool Near(const uint8_t* p, int r, int g, int b) {
        return std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24 && p[3] == 255;
    }

    static MediaFiles* files_;
    static std::filesystem::path colours_, moving_;
};

MediaFiles* AvVideoPlayerTest::files_ = nullptr;
std::filesystem::path AvVideoPlayerTest::colours_, AvVideoPlayerTest::moving_;

// The picture on show follows game time: red, blue, red again in the second round; a pause holds
// it; without looping the last picture stays and the playing ends.
TEST_F(AvVideoPlayerTest, ShowsThePictureDueAtTheGameTime) {
    auto p = Prepared(colours_);
    ASSERT_TRUE(p->IsPrepared());
    const SpritePtr frame = p->Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 160);
    EXPECT_EQ(frame->height, 90);
    EXPECT_TRUE(Near(Pixel(*frame, 80, 45), 255, 0, 0));
    p->Play();
    double at = 0;
    struct Step {
        double time;
        bool red;
    };
    for (const Step& s :
         {Step{0.25, true}, Step{0.75, false}, Step{1.25, true}, Step{1.95, false}, Step{2.05, true}}) {
        PlayTo(*p, s.time, at);
        EXPECT_EQ(p->Frame(), frame) << "one sprite for the whole playing";
        EXPECT_TRUE(s.red ? Near(Pixel(*frame, 10, 10), 255, 0, 0) : Near(Pixel(*frame, 10, 10), 0, 0, 255))
            << "at " << s.time << " s";
    }
    p->Pause();
    const uint64_t revision = frame->revision;
    p->Update(0.5f);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(frame->revision, revision);
    EXPECT_TRUE(Near(Pixel(*frame, 10, 10), 255, 0, 0));

    p->SetLooping(false);
    p->Play();
    PlayTo(*p, 4.0, at);
    EXPECT_FALSE(p->IsPlaying()) << "the playing ends with the video";
    EXPECT_TRUE(Near(Pixel(*frame, 10, 10), 0, 0, 255));
}

// Every tenth of a second shows another picture, and the second round the same ones again.
TEST_F(AvVideoPlayerTest, MovesAndLoops) {
    auto p = Prepared(moving_);
    p->Play();
    std::vector<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        p->Update(0.1f);
        const SpritePtr f = p->Frame();
        seen.emplace_back(f->rgba.begin(), f->rgba.end());
    }
    EXPECT_GE(std::set<std::string>(seen.begin(), seen.begin() + 9).size(), 8u);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(seen[size_t(i)], seen[size_t(i) + 10]) << "frame " << i;
}

TEST_F(AvVideoPlayerTest, ScalesDownToTheLargestSizeAsked) {
    AvVideoPlayer p;
    p.SetMaxSize(80, 80);
    p.SetSource(colours_);
    ASSERT_TRUE(WaitFor([&] { return p.IsPrepared() || p.Failed(); }));
    ASSERT_TRUE(p.IsPrepared());
    EXPECT_EQ(p.Frame()->width, 80);
    EXPECT_EQ(p.Frame()->height, 45);
}

// Files that hold no playable video fail, show nothing and do not play.
TEST_F(AvVideoPlayerTest, FailsOnFilesWithoutAPlayableVideo) {
    const std::string whole = MediaFiles::Read(moving_);
    const std::filesystem::path cases[] = {
        files_->Dir() / "missing.mp4",
        files_->Write("text.mp4", "this is no video\n"),
        files_->Write("truncated.mp4", whole.substr(0, whole.size() / 2)),
        files_->Write("empty.mp4", ""),
        files_->Dir(),
    };
    for (const auto& file : cases) {
        AvVideoPlayer p;
        p.SetSource(file);
        EXPECT_TRUE(WaitFor([&] { return p.Failed() || p.IsPrepared(); })) << file;
        EXPECT_TRUE(p.Failed()) << file;
        EXPECT_FALSE(p.IsPrepared()) << file;
        p.Play();
        p.Update(0.1f);
        EXPECT_FALSE(p.Frame()) << file;
        EXPECT_FALSE(p.IsPlaying()) << file;
    }
}

// A source whose first frame never comes (a pipe nobody writes) fails after the time-out, and
// the player goes at once.
TEST_F(AvVideoPlayerTest, AFirstFrameThatNeverComesFailsAfterTheTimeOut) {
    const auto fifo = files_->Dir() / "stalled.mp4";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // there is a writer, it never writes
    ASSERT_GE(writer, 0);
    auto p = std::make_unique<AvVideoPlayer>();
    p->SetPrepareTimeout(0.3);
    const auto start = std::chrono::steady_clock::now();
    p->SetSource(fifo);
    EXPECT_FALSE(p->Failed());
    EXPECT_TRUE(WaitFor([&] { return p->Failed(); }, 5));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_FALSE(p->IsPrepared());
    const auto closing = std::chrono::steady_clock::now();
    p.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(1));
    close(writer);
}

// A player dropped at any moment (opening, decoding ahead with a full queue, playing) or given a
// new source stops its worker first: nothing it used is freed under it.
TEST_F(AvVideoPlayerTest, GoesSafelyWhilePreparingOrPlaying) {
    for (int delayMs : {0, 1, 3, 10, 40}) {
        auto p = std::make_unique<AvVideoPlayer>();
        p->SetSource(moving_);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        if (delayMs % 2) {
            p->Play();
            for (int i = 0; i < 5; ++i) p->Update(0.05f);
        }
        if (delayMs == 10) p->SetSource(colours_);
        p.reset();
    }
    AvVideoPlayer p;
    p.SetSource(moving_);
    p.Close();
    EXPECT_FALSE(p.IsPrepared());
    EXPECT_FALSE(p.Failed());
    EXPECT_FALSE(p.Frame());
    p.SetSource(colours_);  // a closed player takes another source
    EXPECT_TRUE(WaitFor([&] { return p.IsPrepared(); }));
}

// Both renderers draw the frame on show: the sprite keeps its id while its picture changes, and
// they keep one texture for it.
TEST_F(AvVideoPlayerTest, RenderersDrawTheFrameOnShow) {
    for (const bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "offscreen" : "SDL texture");
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 160, 90, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_TRUE(surface);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_TRUE(sdl);
        {
            engine::sdl::SdlRenderer renderer(sdl);
            if (direct) renderer.SetDirectTarget(surface);
            auto p = Prepared(colours_);
            p->Play();
            auto draw = [&] {
                DrawList list;
                const Vec2 corners[4] = {{0, 0}, {160, 0}, {160, 90}, {0, 90}};
                const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
                list.AddQuad(p->Frame(), corners, uvs, Color::White());
                renderer.Render(list);
                SDL_RenderFlush(sdl);
                const auto* px = static_cast<const uint8_t*>(surface->pixels) + 45 * surface->pitch + 80 * 4;
                return std::array<uint8_t, 4>{px[0], px[1], px[2], px[3]};
            };
            double at = 0;
            for (int round = 0; round < 3; ++round) {
                PlayTo(*p, round + 0.25, at);
                EXPECT_TRUE(Near(draw().data(), 255, 0, 0)) << "round " << round;
                PlayTo(*p, round + 0.75, at);
                EXPECT_TRUE(Near(draw().data(), 0, 0, 255)) << "round " << round;
            }
            EXPECT_EQ(renderer.CachedSpriteTextures(), 1u);
            p.reset();
            renderer.Render(DrawList{});
            EXPECT_EQ(renderer.CachedSpriteTextures(), 0u) << "the closed player's texture goes";
        }
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
}

// Installed behind the engine's interface, the player of this build plays; without it every
// source fails at once.
TEST_F(AvVideoPlayerTest, IsThePlayerTheEngineMakesOnceInstalled) {
    engine::media::InstallMedia();
    auto p = VideoPlayer::Create();
    p->SetSource(colours_);
    EXPECT_TRUE(WaitFor([&] { return p->IsPrepared(); }));
    engine::media::UninstallMedia();
    auto none = VideoPlayer::Create();
    none->SetSource(colours_);
    EXPECT_TRUE(none->Failed());
}

}  // namespace
