/*
 * Gives the promotion view tests a controllable player, ready-made records and a clean link
 * opener. The test and the view's player share one FakeVideo: the test sets its readiness or
 * failure and the view meets that at its next look, while the player writes back what the view
 * asked of it. The records come complete, so a test blanks or replaces just the fields it is about
 * before binding. The link opener keeps its last link between tests, so it is reset before and
 * after each one.
 */
#pragma once
// The promotion views on a clean engine: records made in the test, a fake video player whose
// state the test drives (it hands out a solid-colour frame once prepared), and the link opener
// recording what a tap opened.
#include <functional>
#include <memory>
#include <string>

#include "engine/SpriteCanvas.h"
#include "engine/VideoPlayer.h"
#include "platform/LinkOpener.h"
#include "services/crosspromo/CrossPromoModels.h"
#include "ui/UiTestFixture.h"

namespace KQ::Test {

// The test sets prepared, failed, color and onClose; the player sets source, playing, closed and
// playedSeconds. A frame may come from either side.
struct FakeVideo {
    bool prepared = false, failed = false, playing = false, closed = false;
    std::string source;
    float playedSeconds = 0;
    engine::Color color = engine::Color::Hex(0xD94FE0);
    engine::SpritePtr frame;  // what Frame() hands out once prepared (made from color when null)
    std::function<void()> onClose;
};

// Holds the state by shared pointer, so a test can still read it after the view has let its player
// go.
class FakeVideoPlayer : public engine::VideoPlayer {
  public:
    explicit FakeVideoPlayer(std::shared_ptr<FakeVideo> s) : s_(std::move(s)) {}
    void SetSource(const std::filesystem::path& file) override {
        // A new source reopens a closed player but leaves prepared as the test set it, so a video
        // marked ready beforehand is ready at once.
        s_->source = file.string();
        s_->closed = false;
        s_->playing = false;
    }
    bool IsPrepared() const override { return s_->prepared && !s_->closed; }
    bool Failed() const override { return s_->failed; }
    // Playing before the video is prepared does nothing, and it does not start by itself later:
    // the view has to call Play again.
    void Play() override { s_->playing = IsPrepared(); }
    void Pause() override { s_->playing = false; }
    bool IsPlaying() const override { return s_->playing; }
    void SetLooping(bool) override {}
    void Update(float dt) override {
        if (s_->playing) s_->playedSeconds += dt;
    }
    engine::SpritePtr Frame() const override {
        if (!IsPrepared()) return nullptr;
        // Made on first use and then kept, so repeated calls hand out the same sprite and a test
        // can compare pointers.
        if (!s_->frame) {
            engine::SpriteCanvas cv(64, 36);
            cv.Clear(s_->color);
            s_->frame = cv.ToSprite();
        }
        return s_->frame;
    }
    void Close() override {
        // The callback runs before any state changes, so it sees the view as it was when the
        // player was told to stop.
        if (s_->onClose) s_->onClose();
        s_->closed = true;
        s_->playing = false;
        s_->frame.reset();
    }

  private:
    std::shared_ptr<FakeVideo> s_;
};

class CrossPromoViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        Platform::LinkOpener::Reset();
    }
    void TearDown() override {
        Platform::LinkOpener::Reset();
        UiTest::TearDown();
    }
    /// A factory handing out players on `video`.
    static std::function<std::unique_ptr<engine::VideoPlayer>()> PlayerOn(std::shared_ptr<FakeVideo> video) {
        // Captured by value, so the factory itself keeps the state alive. Players it makes all act
        // on that one state.
        return [video] { return std::make_unique<FakeVideoPlayer>(video); };
    }
    static engine::SpritePtr Picture(int w, int h, engine::Color c) {
        engine::SpriteCanvas cv(w, h);
        cv.Clear(c);
        return cv.ToSprite();
    }
    static std::shared_ptr<NewCrossPromotion::InterModel> Inter() {
        auto m = std::make_shared<NewCrossPromotion::InterModel>();
        m->content = Picture(600, 800, engine::Color::Hex(0x3366CC));
        m->andLink = "https://example.com/store/android/tile-tides";
        m->iosLink = "https://example.com/store/ios/tile-tides";
        m->appName = "Tile Tides";
        // The colour code is written without a hash, as the views expect it.
        m->playColorCode = "FF2040";
        return m;
    }
    static std::shared_ptr<NewCrossPromotion::VideoModel> Video() {
        auto m = std::make_shared<NewCrossPromotion::VideoModel>();
        m->videoPath = "/data/crossVideo.mp4";
        m->andLink = "https://example.com/store/android/marble-garden";
        m->iosLink = "https://example.com/store/ios/marble-garden";
        m->appName = "Marble Garden";
        m->playColorCode = "3399FF";
        return m;
    }
    static std::shared_ptr<NewCrossPromotion::BannerVideoModel> BannerVideoRecord() {
        auto m = std::make_shared<NewCrossPromotion::BannerVideoModel>();
        m->videoPath = "/data/bannerVideo.mp4";
        m->andLink = "https://example.com/store/android/lantern-lane";
        m->iosLink = "https://example.com/store/ios/lantern-lane";
        m->appName = "Lantern Lane";
        return m;
    }
    static const std::string& Opened() { return Platform::LinkOpener::LastOpened(); }
};

}  // namespace KQ::Test
