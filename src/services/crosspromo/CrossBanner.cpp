/*
 * Slides a picture banner in from the left and keeps its icon hopping until the banner is switched
 * off. The calls build on each other: BindResources sets the pictures, SetPrePosition activates
 * the node at its remembered place, and ShowBanner runs the slide. The hops are a separate
 * coroutine held in iconCo_, so both OnDisable and a repeated ShowBanner can stop them.
 */
#include "services/crosspromo/CrossBanner.h"

#include "engine/StateDump.h"
#include "engine/Tween.h"
#include "services/crosspromo/CrossPromoArt.h"

namespace NewCrossPromotion {

CrossBanner::CrossBanner(std::string name) : engine::Node(std::move(name)) {
    panel_ = this;
    bannerBgImage_ = AddChild<engine::Button>("PromoBanner");
    bannerBgImage_->onClick += [this] { OnPressedCrossBanner(); };
    appIconImage_ = bannerBgImage_->AddChild<engine::Image>("PromoBannerIcon");
    appIconImage_->SetRaycastTarget(false);
    appIconImage_->SetLocalPosition({kIconPosition.x, kIconPosition.y, 0});
    dump_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json v = {{"shown", ActiveInHierarchy() && model_ != nullptr},
                            {"bound", model_ != nullptr}};
        v["link"] = model_ ? nlohmann::json(StoreLinkOf(*model_)) : nlohmann::json(nullptr);
        ViewsDump(out)["banner"] = std::move(v);
    });
    SetActive(false);  // nothing to show before a record
}

void CrossBanner::BindResources(std::shared_ptr<const BannerModel> model) {
    model_ = std::move(model);
    panel_ = this;
    if (!model_) return;
    bannerBgImage_->SetSprite(model_->bannerBg);
    bannerBgImage_->SetNativeSize();
    // the banner hangs from its left edge: the icon's place counts from there
    bannerBgImage_->SetPivot({0, 0.5f});
    // Relies on SetNativeSize having set the width. A picture 600 wide gets its left edge at -300,
    // so it is still centred although its pivot is on the left.
    bannerBgImage_->SetAnchoredPosition({-bannerBgImage_->SizeDelta().x / 2, 0});
    appIconImage_->SetSprite(model_->appIcon);
    appIconImage_->SetNativeSize();
}

void CrossBanner::SetPrePosition() {
    SetActive(true);
    if (!hasFirstPosition_) {
        hasFirstPosition_ = true;
        // The first call only records the place. Later ones restore it, because ShowBanner moves
        // the panel and may have been cut short on the way.
        firstAnchoredPosition_ = panel_->AnchoredPosition();
    } else {
        panel_->SetAnchoredPosition(firstAnchoredPosition_);
    }
    appIconImage_->SetLocalPosition({kIconPosition.x, kIconPosition.y, 0});
}

engine::Routine CrossBanner::ShowBanner() {
    if (!model_) co_return;
    panel_->SetAnchoredPosition({kSlideFromX, panel_->AnchoredPosition().y});
    co_await engine::Tweens::AnchorPosX(panel_, 0, kSlideSeconds);
    // A loop left from an earlier call must end first, or two loops would move the same icon.
    StopCo(iconCo_);
    iconCo_ = StartCo(IconAnimation(), "IconAnimation");
}

engine::Routine CrossBanner::IconAnimation() {
    // One round takes 0.3 s up, 0.7 s down and a 5 s pause, so the icon hops every 6 seconds.
    while (ActiveInHierarchy()) {
        co_await engine::Tweens::LocalMoveY(appIconImage_, kHopY, kHopUpSeconds);
        co_await engine::Tweens::LocalMoveY(appIconImage_, 0, kHopDownSeconds)
            .SetEase(engine::Ease::OutBounce);
        co_await engine::Seconds{kHopPause};
    }
    engine::Vec3 p = appIconImage_->LocalPosition();
    appIconImage_->SetLocalPosition({p.x, 0, p.z});
}

void CrossBanner::OnDisable() {
    // the hops end with the banner: the icon back on its line at once
    StopCo(iconCo_);
    engine::Tweens::KillAll(appIconImage_);
    engine::Vec3 p = appIconImage_->LocalPosition();
    appIconImage_->SetLocalPosition({p.x, 0, p.z});
}

void CrossBanner::OnPressedCrossBanner() {
    if (!model_ || !model_->IsDownDone()) return;
    OpenStoreLink(StoreLinkOf(*model_));
}

}  // namespace NewCrossPromotion
