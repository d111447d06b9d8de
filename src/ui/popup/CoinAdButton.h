#pragma once
// The video button of the coin popup: "+<adReward>" with a video mark. It follows the rewarded
// videos' availability (and the coin placement's cap) and, pressed, asks for a coin video; the
// coins themselves are paid by the ad side and count up on the coin counter.
#include <string>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/base/ButtonBase.h"

namespace KQ::UI {

class CoinAdButton {
  public:
    /// Builds the button ("CoinAdButton", 620 × 170 layout units) under `parent`.
    void Build(engine::Node& parent, engine::Vec2 pos);
    /// Takes the button, writes the reward, follows the availability notices; then reads the
    /// availability the ad side knows now (a popup opened after the last notice is still right).
    void PreInit();
    void OnPressedAdButton();
    void OnChangeRewardVideoAvailability(bool available);
    /// Enabled colours and input when a video is available and the placement is not capped.
    void SetFreeCoinEnable();
    void SetButtonColor(engine::Color color, float alpha);

    KQ::Base::ButtonBase* button = nullptr;
    engine::Image* buttonBg = nullptr;
    engine::Text* adCostText = nullptr;
    engine::Color enableButtonColor = engine::Color::Hex(0x3FBF6A);
    engine::Color disableButtonColor = engine::Color::Hex(0xA9A3A0);
    engine::GroupFader* alphaGroup = nullptr;
    bool IsAvailableVideo() const { return _isAvailableVideo; }

  private:
    bool _isAvailableVideo = false;
    engine::Subscription availability_;
};

}  // namespace KQ::UI
