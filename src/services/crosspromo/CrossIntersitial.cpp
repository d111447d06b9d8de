/*
 * Builds a full-screen promotion with a dimmed backdrop, a picture, the game's name, a play button
 * and a close button. BindResources takes only a model whose download is done and fills the
 * widgets from it; ShowIntersitial then brings the view to the front. Closing hides the view but
 * keeps the model, so it can be shown again without binding, while ReleaseResources also drops the
 * picture and the model. Being on or off is held in two places, the node's active flag and the
 * group's visibility, which are changed together.
 */
#include "services/crosspromo/CrossIntersitial.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "engine/StateDump.h"
#include "platform/LinkOpener.h"
#include "services/crosspromo/CrossInvisibleGraphic.h"
#include "services/crosspromo/CrossPromoArt.h"

namespace NewCrossPromotion {

using engine::Color;
using engine::Vec2;

namespace {
constexpr Vec2 kCardSize{960, 1600};
constexpr Color kInk = Color::Hex(0x24204A);
}  // namespace

CrossIntersitial::CrossIntersitial(std::string name) : engine::Node(std::move(name)) {
    StretchToParent();
    AddGroupFader();

    // the dim backdrop takes every tap meant for what lies below
    auto* back = AddChild<engine::Image>("PromoBackdrop", engine::SpriteCanvas::White());
    back->StretchToParent();
    back->SetColor(Color(0.03f, 0.03f, 0.09f, 0.86f));
    back->SetRaycastTarget(true);

    AddPanel(*this, "PromoCardShadow", Color(0, 0, 0, 0.35f), 64, kCardSize, {0, -16});
    auto* card = AddPanel(*this, "PromoCard", Color::Hex(0xFFFDF8), 64, kCardSize, {0, 0});

    // the picture, fitted into its frame; the tap area over the frame opens the store page
    auto* frame =
        AddPanel(*card, "PromoPictureFrame", Color::Hex(0xEDE8F5), 40, kPictureArea + Vec2{20, 20}, {0, 200});
    frame->SetClipsChildren(true);
    contentImage_ = frame->AddChild<engine::Image>("PromoPicture");
    contentImage_->SetRaycastTarget(false);
    contentTap_ = frame->AddChild<CrossInvisibleGraphic>("PromoContent");
    contentTap_->SetSizeDelta(kPictureArea);
    contentTap_->onClick += [this] { OnPressedInter(); };

    appNameText_ = AddLabel(*card, "PromoAppName", 76, kInk, {860, 110}, {-0, -450});
    playButton_ = AddPlayButton(*card, "PromoPlayButton", {560, 156}, {0, -620});
    playButton_->onClick += [this] { OnPressedInter(); };

    closeImage_ = card->AddChild<engine::Button>("PromoCloseButton");
    closeImage_->SetAnchor({1, 1});
    // Counted from the card's top right corner, so negative values move the button inward.
    closeImage_->SetAnchoredPosition({-20, -20});
    closeImage_->onClick += [this] { OnPressedCloseButton(); };

    dump_ = engine::StateDump::Add([this](nlohmann::json& out) {
        nlohmann::json v = {{"shown", IsSwitchedOn()}, {"bound", model_ != nullptr}};
        v["appName"] = model_ ? nlohmann::json(model_->appName) : nlohmann::json(nullptr);
        v["link"] = model_ ? nlohmann::json(StoreLinkOf(*model_)) : nlohmann::json(nullptr);
        ViewsDump(out)["inter"] = std::move(v);
        ViewsDump(out)["lastOpenedLink"] = KQ::Platform::LinkOpener::LastOpened();
    });
    // No model is bound yet, so the view starts hidden.
    SwitchOff();
}

void CrossIntersitial::BindResources(std::shared_ptr<const InterModel> curInterModel, bool showImmediately) {
    // Worked out while curInterModel still holds the model; it is moved from further down.
    const bool done = curInterModel && curInterModel->IsDownDone();
    engine::Log::Info(std::string("BIND ~~ : interMODEL : ") +
                      (curInterModel ? curInterModel->appName : "null") +
                      ", DONE? : " + (done ? "True" : "False"));
    // A null or unfinished model changes nothing: the model bound earlier and its widgets stay as
    // they are.
    if (!done) return;
    model_ = std::move(curInterModel);
    closeImage_->SetSprite(BtnCloseSprite());
    closeImage_->SetNativeSize();
    contentImage_->SetSprite(model_->content);
    contentImage_->SetNativeSize();
    // the picture keeps its own size; shown smaller when it is larger than its frame
    const auto& pic = *model_->content;
    // The smallest ratio wins, so both sides fit and the proportions hold. A picture twice as wide
    // as the area but no taller gives min(1, 0.5, 1 or more) = 0.5; a smaller one stays at 1 and
    // is never enlarged. A zero width or height skips the division and also gives 1.
    const float fit = pic.width > 0 && pic.height > 0
                          ? std::min({1.f, kPictureArea.x / pic.width, kPictureArea.y / pic.height})
                          : 1.f;
    contentImage_->SetLocalScale({fit, fit, 1});
    appNameText_->SetText(model_->appName);
    ApplyPlayColor(*playButton_, model_->playColorCode);
    if (showImmediately) ShowIntersitial();
}

void CrossIntersitial::ShowIntersitial() {
    if (!model_ || !model_->IsDownDone()) return;
    SetActive(true);
    SetGroupVisible(*Group(), true);
    // Moves the view behind no sibling, so that its backdrop covers them.
    SetAsLastSibling();
    StartPulse(*playButton_);
}

void CrossIntersitial::OnPressedCloseButton() {
    StopPulse(*playButton_);
    SwitchOff();
}

void CrossIntersitial::OnPressedInter() {
    // Picture taps and the play button both end here. The view stays open after the link is
    // opened.
    if (!model_ || !model_->IsDownDone()) return;
    OpenStoreLink(StoreLinkOf(*model_));
}

void CrossIntersitial::ReleaseResources() {
    StopPulse(*playButton_);
    SwitchOff();
    // The image lets go of the model's picture before the model itself is dropped.
    contentImage_->SetSprite(nullptr);
    model_.reset();
}

void CrossIntersitial::SwitchOff() {
    // Undoes both switches that ShowIntersitial sets; turning back only one would leave the view
    // hidden.
    SetGroupVisible(*Group(), false);
    SetActive(false);
}

}  // namespace NewCrossPromotion
