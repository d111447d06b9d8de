#pragma once
// The revive offer, shown once per game when no tray piece fits: revive by coins (the cost of
// the common settings), by a rewarded video, or give up and go to the result. Presses before
// the popup is shown are ignored; the back key gives up.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {

class PopupManager;

class GameOverAdPopup : public KQ::Base::PopupBase {
  public:
    explicit GameOverAdPopup(std::string name = "GameOverAdPopup");
    ~GameOverAdPopup() override;

    /// Makes the popup under the manager's layer and registers it as GameOverAdPopup.
    static GameOverAdPopup* Create(PopupManager& mgr);

    /// Base; takes the revive cost and the disabled colour from the common settings. The video
    /// button starts disabled: it is enabled only by an availability notice.
    void PreInit() override;
    /// Base; the popup's sound.
    void Init() override;
    /// Base; the attention animation is rewound.
    void Release() override;

    void OnPressedShowAdButton();
    void OnPressedCoinButton();
    void OnPressedGameOverClose();
    void OnPressedBackKey() override;
    bool TakesOverBackKey() const override { return true; }

    /// The video was watched to the end: revive, but only while the popup is open and waiting
    /// for the video it asked for (any other reward notice is ignored).
    void OnCompleteShowAdButton();
    /// The video did not finish: the video button goes disabled.
    void OnNotCompletedShowAd();
    /// A rewarded video became available or not.
    void OnChangedRewardAvailablity(bool enable);
    void SetButtons(bool enable);
    /// The offer is answered: closes the popup, then revives the board or ends the game.
    void ResponePopup(bool isRevive);

    void DumpInfo(nlohmann::json& out) const override;

    /// Asks for the rewarded video of the revive; true when a video went on screen for it. The
    /// ad side reports back through OnCompleteShowAdButton / OnNotCompletedShowAd. Wired with
    /// the rewarded videos.
    std::function<bool()> showRewardVideo;
    /// True from a video going on screen for this offer until it paid or closed.
    bool IsWaitingForVideo() const { return waitingForVideo_; }
    /// Whether the revive's video placement has reached its cap (a capped placement keeps the
    /// button disabled). Wired with the rewarded videos; uncapped when empty.
    std::function<bool()> isRewardCapped;

    engine::Text* titleText = nullptr;
    engine::Text* costText = nullptr;
    KQ::Base::ButtonBase* adButton = nullptr;
    engine::Image* adButtonBG = nullptr;
    engine::Color adButtonColor = engine::Color::Hex(0x4C8DF0);
    engine::Tween adButtonAni;
    KQ::Base::ButtonBase* coinButton = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;
    engine::Color _disableButtonColor{0.55f, 0.55f, 0.55f, 1.f};
    bool _isEnableAdButton = false;
    int32_t _reviveCost = 0;

  private:
    bool isOpen_ = false;
    bool waitingForVideo_ = false;
    engine::Subscription continueRewardSubscription_;
    engine::Subscription availabilitySubscription_;
    engine::Subscription notCompletedSubscription_;

    void SetButtonColors(bool enable);
    /// Rewinds the attention animation; restarts it when asked and the video button is enabled.
    void RefreshAdButtonAni(bool restart);
};

}  // namespace KQ::UI
