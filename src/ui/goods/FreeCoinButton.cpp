/*
 * Builds the free-coin button and keeps its look in step with whether a coin video can be had.
 * Create assembles the node tree, the press handler and the coin's looping animation, so it has to
 * run before PreInit. PreInit subscribes to the ad listener, whose notices, like Init, end in
 * SetFreeCoinActive. That method works out freeEnable afresh and derives opacity, interactability
 * and animation from it. A press only requests the video.
 */
#include "ui/goods/FreeCoinButton.h"

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "logic/InGameData.h"
#include "services/ads/AdManager.h"

namespace KQ::UI {

using engine::Color;

// The sprite is plain white so that the tint Create gives the button shows as its true colour.
FreeCoinButton::FreeCoinButton(std::string name)
    : ButtonBase(std::move(name), engine::SpriteCanvas::Circle(192, Color::White())) {}

std::unique_ptr<FreeCoinButton> FreeCoinButton::Create() {
    auto b = std::make_unique<FreeCoinButton>();
    b->SetSizeDelta({190, 190});
    b->button->SetColor(Color::Hex(0xFFB020));
    b->buttonGroup = &b->AddGroupFader();
    // The coin, badge, video mark and label are not raycast targets, so a press on them lands on
    // the button widget below.
    auto* coin = b->button->AddChild<engine::Image>(
        "CoinIcon", engine::SpriteCanvas::Icon("coin", 128, Color::Hex(0xFFE9A8)));
    coin->SetSizeDelta({110, 110});
    coin->SetAnchoredPosition({0, 14});
    coin->SetRaycastTarget(false);
    b->coinIcon = coin;
    auto* badge = b->button->AddChild<engine::Image>("VideoBadge",
                                                     engine::SpriteCanvas::Circle(96, Color::Hex(0x4C8DF0)));
    badge->SetSizeDelta({74, 74});
    badge->SetAnchoredPosition({62, 62});
    badge->SetRaycastTarget(false);
    auto* video =
        badge->AddChild<engine::Image>("Video", engine::SpriteCanvas::Icon("video", 64, Color::White()));
    video->SetSizeDelta({46, 46});
    video->SetRaycastTarget(false);
    auto* label = b->button->AddChild<engine::Text>("Label", "", 40);
    KQ::Util::Localize::On(*label, "freeCoin");
    label->SetBold(true);
    label->SetSizeDelta({180, 50});
    label->SetAnchoredPosition({0, -58});
    label->SetRaycastTarget(false);
    // The handler keeps a raw pointer, which stays valid when the unique_ptr is moved to its owner
    // because the object itself does not move.
    b->button->onClick += [self = b.get()] { self->OnPressedFreeCoinButton(); };

    // the coin bobs gently and swells a little, for as long as the state plays
    b->freecoinAnimator = b->AddChild<engine::AnimationPlayer>("FreeCoinAnimator", coin);
    // The length of 1.2 s is one full bob: 0.6 s up and 0.6 s back.
    b->freecoinAnimator->AddState("CoinIcon", 1.2f,
                                  [](engine::Node& target, std::vector<engine::Tween>& started) {
                                      // The pose is reset first so that a replay swings from the
                                      // resting place rather than from wherever the last run
                                      // stopped.
                                      target.SetAnchoredPosition({0, 14});
                                      target.SetLocalScale({1, 1, 1});
                                      // The height runs from 14 to 26 and back without end, so the
                                      // bob lasts until SetCoinAnimator(false) disables the
                                      // player.
                                      started.push_back(engine::Tweens::AnchorPosY(&target, 26, 0.6f)
                                                            .SetEase(engine::Ease::InOutSine)
                                                            .SetLoops(-1, engine::LoopType::Yoyo));
                                      started.push_back(engine::Tweens::Scale(&target, 1.08f, 0.6f)
                                                            .SetEase(engine::Ease::InOutSine)
                                                            .SetLoops(-1, engine::LoopType::Yoyo));
                                  });
    return b;
}

void FreeCoinButton::PreInit() {
    ButtonBase::PreInit();
    auto* ads = KQ::AdManager::Instance();
    // Without an ad listener nothing is subscribed, and isNetworkFine keeps its initial false,
    // which leaves the button dimmed.
    if (ads->adListener) {
        availability_ = ads->adListener->OnChangedRewardAvailablity.Add(
            [this](bool available) { OnChangeRewardVideoAvailablity(available); });
        reward_ = ads->adListener->OnRewardCoin.Add([this] { OnRewardCoinEvent(); });
    }
    SetFreeCoinActive();
}

void FreeCoinButton::Init() {
    ButtonBase::Init();
    SetFreeCoinActive();
}

void FreeCoinButton::Release() {
    ButtonBase::Release();
    SetCoinAnimator(false);
}

void FreeCoinButton::SetFreeCoinActive() {
    // Both conditions must hold: with a video ready but the placement capped, freeEnable is false
    // and the alpha becomes 0.4. It is set before SetCoinAnimator, which reads it.
    freeEnable = isNetworkFine && !KQ::AdManager::Instance()->IsCapped(KQ::RewardPlacement::CoinReward);
    SetButtonAlpha(freeEnable ? 1.f : 0.4f);
    button->SetInteractable(freeEnable);
    SetCoinAnimator(freeEnable);
}

void FreeCoinButton::SetButtonAlpha(float alpha) {
    if (buttonGroup) buttonGroup->alpha = alpha;
}

void FreeCoinButton::SetCoinAnimator(bool enable) {
    if (!freecoinAnimator) return;
    // The player is disabled before the pose is written, or its tweens could move the coin again.
    // The position must match the one set in Create.
    if (!enable) {
        // back to the resting pose, still
        freecoinAnimator->SetEnabled(false);
        coinIcon->SetAnchoredPosition({0, 14});
        coinIcon->SetLocalScale({1, 1, 1});
        coinIcon->SetLocalRotationZ(0);
        return;
    }
    // A request to animate is ignored while the button is unusable.
    if (!freeEnable) return;
    freecoinAnimator->SetEnabled(true);
    freecoinAnimator->Play("CoinIcon");
}

void FreeCoinButton::OnPressedFreeCoinButton() {
    // During the tutorial the press is dropped silently, although the button may look usable.
    if (KQ::Logic::InGameData::Instance()->isTutorial) return;
    KQ::AdManager::Instance()->ShowRewradVideo(KQ::RewardPlacement::CoinReward);
}

void FreeCoinButton::OnChangeRewardVideoAvailablity(bool available) {
    isNetworkFine = available;
    SetFreeCoinActive();
}

// No coins are credited here; the notice only makes the button check the cap again.
void FreeCoinButton::OnRewardCoinEvent() {
    SetFreeCoinActive();
}

void FreeCoinButton::DumpInfo(nlohmann::json& out) const {
    out["freeCoin"] = {{"usable", freeEnable},
                       {"videoAvailable", isNetworkFine},
                       {"alpha", buttonGroup ? buttonGroup->alpha : 1.f}};
}

}  // namespace KQ::UI
