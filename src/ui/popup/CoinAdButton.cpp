/*
 * Builds a coin video button and keeps its look and input in step with whether a reward video can
 * be had. Build makes the views and has to run first, because PreInit writes into the text it
 * creates. From then on each availability notice passes through OnChangeRewardVideoAvailability,
 * which stores the answer in _isAvailableVideo and lets SetFreeCoinEnable redraw. A press reads
 * that stored flag and then asks the ad manager for the video.
 */
#include "ui/popup/CoinAdButton.h"

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "services/ads/AdManager.h"

namespace KQ::UI {

void CoinAdButton::Build(engine::Node& parent, engine::Vec2 pos) {
    button = parent.AddChild<KQ::Base::ButtonBase>(
        "CoinAdButton", engine::SpriteCanvas::RoundedRect(120, 120, 48, engine::Color::White()));
    button->SetSizeDelta({620, 170});
    button->SetAnchoredPosition(pos);
    buttonBg = button->button;
    buttonBg->SetType(engine::Image::Type::Sliced);
    buttonBg->SetColor(enableButtonColor);
    alphaGroup = &button->AddGroupFader();
    auto* video = buttonBg->AddChild<engine::Image>(
        "VideoIcon", engine::SpriteCanvas::Icon("video", 96, engine::Color::White()));
    video->SetSizeDelta({96, 96});
    video->SetAnchoredPosition({-210, 0});
    video->SetRaycastTarget(false);
    auto* coin = buttonBg->AddChild<engine::Image>(
        "CoinIcon", engine::SpriteCanvas::Icon("coin", 96, engine::Color::Hex(0xFFC83D)));
    coin->SetSizeDelta({90, 90});
    coin->SetAnchoredPosition({-70, 0});
    coin->SetRaycastTarget(false);
    adCostText = buttonBg->AddChild<engine::Text>("AdCostText", "+0", 72);
    adCostText->SetBold(true);
    adCostText->SetSizeDelta({300, 110});
    adCostText->SetAnchoredPosition({110, 0});
    adCostText->SetRaycastTarget(false);
    // The handler captures this, so the CoinAdButton has to stay at the same address for as long
    // as the button can be clicked.
    button->button->onClick += [this] { OnPressedAdButton(); };
    button->PreInit();
    button->Init();
}

void CoinAdButton::PreInit() {
    const auto* common = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    std::string cost = "+";  // (a concatenation onto a literal trips a false alarm of the compiler)
    cost += std::to_string(common->adReward);
    adCostText->SetText(cost);
    auto* ads = KQ::AdManager::Instance();
    // The subscription is made before the current state is read below. Without a listener the
    // button still gets that one reading, but follows no later change.
    if (ads->adListener)
        availability_ = ads->adListener->OnChangedRewardAvailablity.Add(
            [this](bool available) { OnChangeRewardVideoAvailability(available); });
    OnChangeRewardVideoAvailability(ads->IsRewardedVideoAvailable());
}

void CoinAdButton::OnPressedAdButton() {
    if (!_isAvailableVideo) return;
    KQ::AdManager::Instance()->ShowRewradVideo(KQ::RewardPlacement::CoinReward);
}

void CoinAdButton::OnChangeRewardVideoAvailability(bool available) {
    _isAvailableVideo = available && !KQ::AdManager::Instance()->IsCapped(KQ::RewardPlacement::CoinReward);
    SetFreeCoinEnable();
}

void CoinAdButton::SetFreeCoinEnable() {
    // The cap is asked for again because this method can be called without a new notice, when the
    // stored flag may be older than the cap.
    const bool enable =
        _isAvailableVideo && !KQ::AdManager::Instance()->IsCapped(KQ::RewardPlacement::CoinReward);
    if (enable)
        SetButtonColor(enableButtonColor, 1);
    else
        SetButtonColor(disableButtonColor, 0.5f);
    button->button->SetInteractable(enable);
    engine::Log::Info(std::string("[ZD] SET FREE COIN ENABLE!: ") + (enable ? "True" : "False"));
}

void CoinAdButton::SetButtonColor(engine::Color color, float alpha) {
    buttonBg->SetColor(color);
    // The fader covers the whole button, so at 0.5 the icons and the amount dim along with the
    // background.
    if (alphaGroup) alphaGroup->alpha = alpha;
}

}  // namespace KQ::UI
