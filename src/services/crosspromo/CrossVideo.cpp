/*
 * Shows one promoted game's video, from a bound record to a tap that opens its store page.
 * BindResources stores the record and gives the player its file; PlayVideo waits until the player
 * is prepared, then makes the view visible and starts playback. From then on OnUpdate advances the
 * player and passes its current frame to the surface. Closing, rebinding and releasing raise
 * ticket_, which a waiting PlayVideo compares with its own number before it goes on. Visibility is
 * the group's opacity, so a hidden view still exists and can be shown again.
 */
#include "services/crosspromo/CrossVideo.h"

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "platform/LinkOpener.h"
#include "services/crosspromo/CrossInvisibleGraphic.h"
#include "services/crosspromo/CrossPromoArt.h"

namespace NewCrossPromotion {

using engine::Color;
using engine::Vec2;

CrossVideo::CrossVideo(std::string name, VideoPlayerFactory makePlayer)
    : engine::Node(std::move(name)), player_(MakeVideoPlayer(makePlayer)) {
    StretchToParent();
    // Hide, Show and IsActive all work on this group, so it has to exist before the Hide that ends
    // the constructor.
    AddGroupFader();

    auto* back = AddChild<engine::Image>("PromoVideoBackdrop", engine::SpriteCanvas::White());
    back->StretchToParent();
    back->SetColor(Color::Hex(0x07060F));
    back->SetRaycastTarget(true);

    surface_ = AddChild<CrossVideoSurface>("PromoVideoSurface");
    surface_->SetSizeDelta(kVideoArea);
    surface_->SetAnchoredPosition({0, 150});
    // The tap area has the size of the whole surface, not of the fitted picture, so a tap on the
    // dark strips beside a video of other proportions also opens the store page.
    videoTap_ = surface_->AddChild<CrossInvisibleGraphic>("PromoVideo");
    videoTap_->SetSizeDelta(kVideoArea);
    videoTap_->onClick += [this] { OnPressedCrossVideo(); };

    // the bar below the video: the game's name and its play button
    auto* bar = AddPanel(*this, "PromoVideoBar", Color(1, 1, 1, 0.08f), 48, {1000, 220}, {0, -730});
    appNameText_ = AddLabel(*bar, "PromoAppName", 64, Color::White(), {560, 120}, {-190, 0});
    appNameText_->SetAlignment(engine::TextAlign::MiddleLeft);
    playButton_ = AddPlayButton(*bar, "PromoVideoPlayButton", {320, 130}, {300, 6});
    playButton_->onClick += [this] { OnPressedCrossVideo(); };

    closeImage_ = AddChild<engine::Button>("PromoVideoCloseButton");
    closeImage_->SetAnchor({1, 1});
    closeImage_->SetAnchoredPosition({-100, -100});
    closeImage_->onClick += [this] { OnPressedCloseButton(); };

    SetUpdateEnabled(true);
    // dump_ is the last member declared and so the first destroyed, before the model and the
    // player that this callback reads.
    dump_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json v = {{"shown", IsActive()},
                            {"bound", model_ != nullptr},
                            {"prepared", player_->IsPrepared()},
                            {"failed", player_->Failed()},
                            {"playing", player_->IsPlaying()}};
        v["appName"] = model_ ? nlohmann::json(model_->appName) : nlohmann::json(nullptr);
        v["link"] = model_ ? nlohmann::json(StoreLinkOf(*model_)) : nlohmann::json(nullptr);
        ViewsDump(out)["video"] = std::move(v);
        ViewsDump(out)["lastOpenedLink"] = KQ::Platform::LinkOpener::LastOpened();
    });
    Hide();
}

// The new ticket ends a PlayVideo that still waits for the previous record. With videoShowNow
// false the view stays hidden, but the player already has the file, so a later PlayVideo may find
// it prepared.
void CrossVideo::BindResources(std::shared_ptr<const VideoModel> videoModel, bool videoShowNow) {
    Hide();
    ++ticket_;
    model_ = std::move(videoModel);
    if (model_ && !model_->videoPath.empty()) player_->SetSource(model_->videoPath);
    closeImage_->SetSprite(BtnCloseSprite());
    closeImage_->SetNativeSize();
    if (model_) {
        appNameText_->SetText(model_->appName);
        ApplyPlayColor(*playButton_, model_->playColorCode);
    }
    if (videoShowNow) StartCo(PlayVideo(true), "PlayVideo");
}

// With isShowNow false it never waits: the view appears only if the player is prepared at this
// moment.
engine::Routine CrossVideo::PlayVideo(bool isShowNow) {
    if (!model_ || !model_->IsDownDone()) co_return;
    Hide();
    // A wait that took ticket 5 stops once a close makes the counter 6. A second PlayVideo does
    // the same to the first, so only the latest call can show the view.
    const int ticket = ++ticket_;
    if (!isShowNow) {
        if (player_->IsPrepared()) Show();
        co_return;
    }
    // (gives up when the view was closed, bound again or released meanwhile)
    bool ready = false;
    // ready lives in this routine's frame, which stays alive while the awaited routine writes to
    // it.
    co_await WaitUntilPrepared(
        *player_, {"CrossVideo", kPollSeconds, kMaxPrepareSeconds}, model_->videoPath,
        [this, ticket] { return ticket == ticket_ && model_ != nullptr; }, ready);
    if (!ready) co_return;
    Show();
}

void CrossVideo::Show() {
    // (it stays below an interstitial shown with it: the back key closes that one first)
    SetGroupVisible(*Group(), true);
    player_->Play();
    // Draws the current frame at once instead of leaving the surface as it was until the next
    // OnUpdate.
    surface_->Show(player_->Frame());
    StartPulse(*playButton_);
}

// Changes only the group. Whoever ends playback must also stop the pulse and the player, as
// OnPressedCloseButton and ReleaseResources do.
void CrossVideo::Hide() {
    SetGroupVisible(*Group(), false);
}

void CrossVideo::OnPressedCrossVideo() {
    if (!model_ || !model_->IsDownDone()) return;
    engine::Log::Info("_model.andLink: " + model_->andLink);
    OpenStoreLink(StoreLinkOf(*model_));
}

void CrossVideo::OnPressedCloseButton() {
    ++ticket_;
    StopPulse(*playButton_);
    // Pausing, unlike the Close in ReleaseResources, leaves the record bound, so PlayVideo can
    // show the view again without a new BindResources.
    player_->Pause();
    Hide();
}

bool CrossVideo::IsActive() const {
    return Group()->alpha > 0;
}

void CrossVideo::ReleaseResources() {
    ++ticket_;
    StopPulse(*playButton_);
    Hide();
    // the player lets go of the file and its frames before the picture that shows them goes
    player_->Close();
    surface_->Clear();
    model_.reset();
}

void CrossVideo::OnUpdate(float dt) {
    if (!IsActive() || !player_->IsPlaying()) return;
    player_->Update(dt);
    surface_->Show(player_->Frame());
}

}  // namespace NewCrossPromotion
