/*
 * Plays one promoted game's video in a card and opens its store link on a tap. BindResources hands
 * the model to the player and the label, PlayVideo waits until the player is ready, and Show then
 * reveals the card and starts playback. From there OnUpdate steps the player and passes each frame
 * to the surface. Hiding works through the group's alpha, which IsShown reads back. Rebinding,
 * hiding from outside and releasing raise ticket_, and a wait holding an older number gives up.
 */
#include "services/crosspromo/BannerVideo.h"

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

namespace {
constexpr Vec2 kVideo{416, 234};  // 16 : 9
}

BannerVideo::BannerVideo(std::string name, VideoPlayerFactory makePlayer)
    : engine::Node(std::move(name)), player_(MakeVideoPlayer(makePlayer)) {
    SetSizeDelta(kSize);
    AddGroupFader();

    AddPanel(*this, "PromoBannerShadow", Color(0, 0, 0, 0.25f), 40, kSize, {0, -8});
    auto* card = AddPanel(*this, "PromoBannerCard", Color::Hex(0x2A2556), 40, kSize, {0, 0});
    // Leaves an 18-unit margin at the card's left edge: -450 + 18 + 208 = -224 for the video's
    // centre.
    const float videoX = -kSize.x / 2 + 18 + kVideo.x / 2;
    AddPanel(*card, "PromoBannerScreen", Color::Hex(0x07060F), 22, kVideo + Vec2{8, 8}, {videoX, 0});
    surface_ = card->AddChild<CrossVideoSurface>("PromoBannerSurface");
    surface_->SetSizeDelta(kVideo);
    surface_->SetAnchoredPosition({videoX, 0});

    // Centre of a 390-unit column starting 24 units right of the video: -224 + 208 + 24 + 195 =
    // 203. The offsets below put the left edges of both the name (213 - 185) and the play mark
    // (128 - 100) at 28.
    const float textX = videoX + kVideo.x / 2 + 24 + 195;
    appNameText_ = AddLabel(*card, "PromoAppName", 52, Color::White(), {370, 120}, {textX + 10, 40});
    appNameText_->SetAlignment(engine::TextAlign::MiddleLeft);
    auto* mark = AddPanel(*card, "PromoBannerPlay", kDesignedPlayColor, 36, {200, 72}, {textX - 75, -70});
    auto* icon =
        mark->AddChild<engine::Image>("PlayMark", engine::SpriteCanvas::Icon("play", 96, Color::White()));
    icon->SetSizeDelta({44, 44});
    icon->SetRaycastTarget(false);

    // the whole card is the tap area
    tap_ = AddChild<CrossInvisibleGraphic>("PromoBannerVideo");
    tap_->SetSizeDelta(kSize);
    tap_->onClick += [this] { OnPressedBannerVideo(); };

    SetUpdateEnabled(true);
    dump_ = engine::StateDump::Add([this](nlohmann::json& out) {
        // Alpha alone is not enough, since the banner can be faded in while a parent node is
        // inactive.
        nlohmann::json v = {{"shown", IsShown() && ActiveInHierarchy()},
                            {"bound", model_ != nullptr},
                            {"prepared", player_->IsPrepared()},
                            {"failed", player_->Failed()},
                            {"playing", player_->IsPlaying()}};
        v["appName"] = model_ ? nlohmann::json(model_->appName) : nlohmann::json(nullptr);
        v["link"] = model_ ? nlohmann::json(StoreLinkOf(*model_)) : nlohmann::json(nullptr);
        ViewsDump(out)["bannerVideo"] = std::move(v);
        ViewsDump(out)["lastOpenedLink"] = KQ::Platform::LinkOpener::LastOpened();
    });
    Hide();
}

void BannerVideo::ShowBefore() {
    Hide();
}

void BannerVideo::BindResources(std::shared_ptr<const BannerVideoModel> bannerVideoModel, bool videoShowNow) {
    Hide();
    ++ticket_;
    model_ = std::move(bannerVideoModel);
    if (model_ && !model_->videoPath.empty()) player_->SetSource(model_->videoPath);
    if (model_) appNameText_->SetText(model_->appName);
    if (videoShowNow) StartCo(PlayVideo(true), "PlayVideo");
}

engine::Routine BannerVideo::PlayVideo(bool isShowNow) {
    Hide();
    if (!model_ || !model_->IsDownDone()) co_return;
    // Each call takes a fresh number, so the newest wait wins: if one call holds 4 and the next
    // takes 5, the first stops on 4 != 5 and only the second can show the banner.
    const int ticket = ++ticket_;
    if (!isShowNow) {
        // This form never waits: a player that is not ready yet leaves the banner hidden.
        if (player_->IsPrepared()) Show();
        co_return;
    }
    // (gives up when the view was closed, bound again or released meanwhile)
    bool ready = false;
    co_await WaitUntilPrepared(
        *player_, {"BannerVideo", kPollSeconds, kMaxPrepareSeconds}, model_->videoPath,
        [this, ticket] { return ticket == ticket_ && model_ != nullptr; }, ready);
    if (!ready) co_return;
    Show();
}

void BannerVideo::Show() {
    SetGroupVisible(*Group(), true);
    player_->Play();
    // Puts the current frame up at once instead of leaving the surface as it was until the next
    // OnUpdate.
    surface_->Show(player_->Frame());
}

void BannerVideo::Hide() {
    SetGroupVisible(*Group(), false);
}

void BannerVideo::OnPressedBannerVideo() {
    if (!model_ || !model_->IsDownDone()) return;
    OpenStoreLink(StoreLinkOf(*model_));
}

void BannerVideo::HideAndPauseVideo() {
    // Without this a wait still running could show the banner again and restart the player after
    // the pause.
    ++ticket_;
    Hide();
    player_->Pause();
}

void BannerVideo::HideBanner() {
    // The player is not paused here, but OnUpdate stops stepping it while the banner is hidden.
    ++ticket_;
    Hide();
}

void BannerVideo::ReleaseResources() {
    ++ticket_;
    Hide();
    player_->Close();
    surface_->Clear();
    // With no model, PlayVideo ends at once and taps do nothing until the next BindResources.
    model_.reset();
}

void BannerVideo::OnUpdate(float dt) {
    if (!IsShown() || !player_->IsPlaying()) return;
    player_->Update(dt);
    surface_->Show(player_->Frame());
}

}  // namespace NewCrossPromotion
