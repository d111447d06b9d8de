/*
 * Offers the revive and turns the player's answer into a call on the game controller. Coins,
 * video, close button and back key all lead to ResponePopup, which closes the popup and then has
 * the board revived or the game ended. The video path is asynchronous: OnPressedShowAdButton
 * raises waitingForVideo_, and the reward notice that comes later counts only while that flag and
 * isOpen_ are both set. The video button's state is set by SetButtonColors and then
 * RefreshAdButtonAni, in that order, because the pulse depends on _isEnableAdButton.
 */
#include "ui/popup/GameOverAdPopup.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SpriteCanvas.h"
#include "lib/GameUtil.h"
#include "lib/Localize.h"
#include "logic/InGameController.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "services/ads/AdManager.h"
#include "services/sound/SoundManager.h"
#include "ui/popup/ClosingPopups.h"
#include "ui/popup/PopupManager.h"

namespace KQ::UI {

using engine::Color;

GameOverAdPopup::GameOverAdPopup(std::string name) : PopupBase(std::move(name)) {
    popupShowType = KQ::Base::PopupShowType::ScaleUp;
    popupHideType = KQ::Base::PopupHideType::None;
    StretchToParent();

    auto* panel = ClosingPopups::MakePanel(*this, {880, 900});
    // the title stays clear of the close button
    titleText =
        ClosingPopups::MakeText(*panel, "TitleText", "", 84, ClosingPopups::kInkColor, {600, 120}, {0, 340});
    titleText->SetBestFit(56);
    KQ::Util::Localize::On(*titleText, "reviveTitle");
    auto* message = ClosingPopups::MakeText(*panel, "MessageText", "", 42, ClosingPopups::kInkColor,
                                            {720, 140}, {0, 200}, false);
    message->SetBestFit(30);
    KQ::Util::Localize::On(*message, "reviveDesc");

    // the hole the revive opens, as a small picture: a 5 × 5 gap in a full board
    auto* board = panel->AddChild<engine::Node>("BoardIcon");
    board->SetAnchoredPosition({0, 10});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            // Columns and rows 1 to 5 of the 7 × 7 tiles form the gap, leaving a rim one tile
            // wide.
            const bool hole = x >= 1 && x <= 5 && y >= 1 && y <= 5;
            auto* cell = board->AddChild<engine::Image>(
                "Cell",
                engine::SpriteCanvas::BevelTile(32, hole ? Color::Hex(0xE8DCCB) : Color::Hex(0x8E7CC3)));
            cell->SetSizeDelta({30, 30});
            // Index 3 is the centre, so offsets run from -96 to 96. The row is negated because
            // layout y grows upwards. A step of 32 with tiles of 30 leaves a gap of 2.
            cell->SetAnchoredPosition({(x - 3) * 32.f, (3 - y) * 32.f});
            cell->SetRaycastTarget(false);
        }

    coinButton = ClosingPopups::MakeButton(*panel, "ReviveCoinButton", ClosingPopups::kGreenColor, "coin",
                                           "-", {620, 140}, {0, -190});
    // Makes room for the cost: the label now spans -140 to 120 and the cost text 145 to 285,
    // inside the button's half width of 310.
    if (auto* label = coinButton->button->Find("Label")) {
        label->SetSizeDelta({260, 140});
        label->SetAnchoredPosition({-10, 0});
    }
    ClosingPopups::LabelOf(*coinButton).SetBestFit(34);
    KQ::Util::Localize::On(ClosingPopups::LabelOf(*coinButton), "reviveCoin");
    costText = ClosingPopups::MakeText(*coinButton->button, "CostText", "0", 56, ClosingPopups::kGoldColor,
                                       {140, 140}, {215, 0});
    costText->SetAlignment(engine::TextAlign::MiddleRight);
    coinButton->button->onClick += [this] { OnPressedCoinButton(); };

    adButton = ClosingPopups::MakeButton(*panel, "ReviveAdButton", adButtonColor, "video", "-", {620, 140},
                                         {0, -350});
    ClosingPopups::LabelOf(*adButton).SetBestFit(34);
    KQ::Util::Localize::On(ClosingPopups::LabelOf(*adButton), "watchVideo");
    // The background is the button's own image, so recolouring it recolours the whole button.
    adButtonBG = adButton->button;
    adButton->button->onClick += [this] { OnPressedShowAdButton(); };

    closeButton = panel->AddChild<KQ::Base::ButtonBase>(
        "CloseButton", engine::SpriteCanvas::Icon("close", 96, ClosingPopups::kInkColor));
    closeButton->SetSizeDelta({110, 110});
    closeButton->SetAnchoredPosition({370, 380});
    closeButton->button->onClick += [this] { OnPressedGameOverClose(); };
}

GameOverAdPopup::~GameOverAdPopup() {
    // The pulse loops without end and works on adButton, so it must stop before the button goes.
    adButtonAni.Kill();
}

GameOverAdPopup* GameOverAdPopup::Create(PopupManager& mgr) {
    return mgr.AddPopup<GameOverAdPopup>(PopupType::GameOverAdPopup);
}

void GameOverAdPopup::PreInit() {
    PopupBase::PreInit();
    const auto* common = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
    _reviveCost = common->reviveCoinCost;
    _disableButtonColor = common->adDisableButtonColor;
    costText->SetText(std::to_string(_reviveCost));
    // Without an ad manager or listener nothing is subscribed, and the video button stays disabled
    // while coins and close still work. These two subscriptions outlast each opening, so their
    // notices can also arrive while the popup is closed.
    if (auto* ads = KQ::AdManager::Existing(); ads && ads->adListener) {
        continueRewardSubscription_ =
            ads->adListener->OnContinueReward.Add([this] { OnCompleteShowAdButton(); });
        availabilitySubscription_ = ads->adListener->OnChangedRewardAvailablity.Add(
            [this](bool on) { OnChangedRewardAvailablity(on); });
    }
    // no availability notice yet: no video to show
    SetButtonColors(false);
    RefreshAdButtonAni(false);
}

void GameOverAdPopup::Init() {
    PopupBase::Init();
    isOpen_ = true;
    // A wait left over from an earlier offer must not let its late reward revive this game.
    waitingForVideo_ = false;
    if (auto* ads = KQ::AdManager::Existing(); ads && ads->adListener) {
        notCompletedSubscription_ =
            ads->adListener->OnNotCompletedContinueReward.Add([this] { OnNotCompletedShowAd(); });
        // the video button is decided anew at each opening: a video closed early greys it for
        // that offer only, and a cap or an availability change while the popup was closed counts
        OnChangedRewardAvailablity(ads->IsRewardedVideoAvailable());
    }
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::RevivePopup);
}

void GameOverAdPopup::Release() {
    PopupBase::Release();
    isOpen_ = false;
    waitingForVideo_ = false;
    // Init subscribes again at the next opening; a video that fails while the popup is closed does
    // not reach it.
    notCompletedSubscription_.Reset();
    RefreshAdButtonAni(false);
}

void GameOverAdPopup::SetButtonColors(bool enable) {
    // The cap is asked at each change, so an available video still leaves the button disabled once
    // the placement is used up.
    const bool usable = enable && !(isRewardCapped && isRewardCapped());
    adButtonBG->SetColor(usable ? adButtonColor : _disableButtonColor);
    _isEnableAdButton = usable;
    adButton->button->SetInteractable(usable);
}

void GameOverAdPopup::RefreshAdButtonAni(bool restart) {
    adButtonAni.Kill();
    // The killed pulse may have stopped part way. Going back to 1 gives the next one a clean
    // start, swinging between 1 and 1.06 in half a second each way.
    adButton->SetLocalScale(engine::Vec3::One());
    if (restart && _isEnableAdButton)
        adButtonAni = engine::Tweens::Scale(adButton, 1.06f, 0.5f)
                          .SetEase(engine::Ease::InOutSine)
                          .SetLoops(-1, engine::LoopType::Yoyo);
}

void GameOverAdPopup::OnChangedRewardAvailablity(bool enable) {
    SetButtonColors(enable);
    RefreshAdButtonAni(true);
}

void GameOverAdPopup::SetButtons(bool enable) {
    OnChangedRewardAvailablity(enable);
}

void GameOverAdPopup::OnPressedShowAdButton() {
    if (!isShown() || !_isEnableAdButton) return;
    // With no hook, or when no video could be shown, the offer simply stays open and nothing is
    // awaited.
    if (showRewardVideo && showRewardVideo()) waitingForVideo_ = true;
}

void GameOverAdPopup::OnCompleteShowAdButton() {
    if (!isOpen_ || !waitingForVideo_) {
        engine::Log::Info("revive reward ignored: the offer is not waiting for a video");
        return;
    }
    // Lowered before answering, so a second notice for the same video fails the check above and
    // cannot revive twice.
    waitingForVideo_ = false;
    ResponePopup(true);
}

void GameOverAdPopup::OnNotCompletedShowAd() {
    // The offer itself stays open: coins and giving up remain possible. With the button now
    // disabled, the refresh below only stops the pulse.
    waitingForVideo_ = false;
    SetButtonColors(false);
    RefreshAdButtonAni(true);
}

void GameOverAdPopup::OnPressedCoinButton() {
    if (!isShown()) return;
    auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
    const int32_t coins = user.coin ? user.coin->val : 0;
    // Exactly the cost is enough: at a cost of 100, 99 coins open the shop popup and 100 leave 0.
    // On the shop path the offer is not answered, so the player can come back to it.
    if (coins < _reviveCost) {
        PopupManager::Instance()->ShowPopup(PopupType::ShopLackPopup, false, 0);
        return;
    }
    // The coins are paid in the same store as the revived game (the controller stores the user
    // record with it): a kill can neither lose the coins nor give a second offer. Without a
    // controller there is no such store, and the coins are stored at once.
    const bool storedWithGame = KQ::Logic::InGameController::Existing() != nullptr;
    // The new amount must be in the cached record before ResponePopup runs, because the controller
    // stores that record with the revived game.
    KQ::Util::GameUtil::UpdateNewCoin(int64_t{coins} - _reviveCost, !storedWithGame);
    ResponePopup(true);
}

void GameOverAdPopup::OnPressedGameOverClose() {
    // The back key comes through here as well, so it is ignored just like a tap until the popup is
    // shown.
    if (!isShown()) return;
    ResponePopup(false);
}

void GameOverAdPopup::OnPressedBackKey() {
    OnPressedGameOverClose();
}

void GameOverAdPopup::ResponePopup(bool isRevive) {
    KQ::Logic::InGameData::Instance()->isReviveRespone = true;
    // Closing comes before the controller call; a popup opened by the controller could otherwise
    // be on top when the pop runs.
    PopupManager::Instance()->PopHidePopup();
    auto* controller = KQ::Logic::InGameController::Existing();
    // With no game running there is nothing to revive or end, and closing is the whole answer.
    if (!controller) return;
    if (isRevive)
        controller->OnReviveBoard();
    else
        controller->OnGameOver(false, true);
}

void GameOverAdPopup::DumpInfo(nlohmann::json& out) const {
    out["title"] = titleText->GetText();
    out["reviveCost"] = _reviveCost;
    out["adButtonEnabled"] = _isEnableAdButton;
}

}  // namespace KQ::UI
