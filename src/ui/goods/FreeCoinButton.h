#pragma once
// The play screen's free-coin button: a coin with a video mark. Usable once a video is available
// and while the coin placement is not capped (dimmed to 0.4 otherwise); its coin bounces to draw
// the eye while usable. A press asks for a coin video (not during the first-game tutorial).
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/AnimationPlayer.h"
#include "engine/Event.h"
#include "ui/base/ButtonBase.h"

namespace KQ::UI {

class FreeCoinButton : public KQ::Base::ButtonBase {
  public:
    explicit FreeCoinButton(std::string name = "FreeCoinButton");
    /// The button (190 × 190 layout units) with its coin, video mark and label.
    static std::unique_ptr<FreeCoinButton> Create();

    /// Base; follows the availability and reward notices of the ad side.
    void PreInit() override;
    /// Base; usable or not by what is known now.
    void Init() override;
    /// Base; the coin stops bouncing.
    void Release() override;

    void OnPressedFreeCoinButton();
    void OnChangeRewardVideoAvailablity(bool available);
    /// A coin video paid out: the placement may be capped now.
    void OnRewardCoinEvent();
    void SetFreeCoinActive();
    void SetButtonAlpha(float alpha);
    void SetCoinAnimator(bool enable);
    void DumpInfo(nlohmann::json& out) const;

    engine::GroupFader* buttonGroup = nullptr;
    engine::AnimationPlayer* freecoinAnimator = nullptr;
    engine::Node* coinIcon = nullptr;
    bool isNetworkFine = false;
    bool freeEnable = false;

  private:
    engine::Subscription availability_;
    engine::Subscription reward_;
};

}  // namespace KQ::UI
