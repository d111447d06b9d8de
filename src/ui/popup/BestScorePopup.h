#pragma once
// The celebration of a new best score, shown before the result popup: a trophy, the score
// counting up and bursts of stars and flowers, played by its entrance animation; when the
// animation is over it closes itself and the queued result popup opens.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/ParticleEmitter.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "ui/base/AnimatorPopup.h"

namespace KQ::UI {

class PopupManager;

class BestScorePopup : public KQ::Base::AnimatorPopup {
  public:
    /// Moments of the entrance animation, in seconds from its start, and its length.
    static constexpr float kParticleTime = 0.25f;
    static constexpr float kScoreTime = 0.4f;
    static constexpr float kDoneTime = 2.0f;
    static constexpr float kInLength = 2.2f;

    explicit BestScorePopup(std::string name = "BestScorePopup");
    ~BestScorePopup() override;

    /// Makes the popup under the manager's layer and registers it as BestScorePopup.
    static BestScorePopup* Create(PopupManager& mgr);

    /// Base; the score shows 0, the result popup is queued behind this one, the popup's sound.
    void Init() override;
    /// The shown number counts to the game's score over 0.8 s, then punches.
    void OnStartScoreAnimation();
    /// Plays the trophy and flower bursts.
    void OnStartParticle();
    /// Closes the popup 0.1 s later (once its opening is over).
    void OnAnimationDone();
    void InvokeHide();

    int32_t CurrScore() const { return _currScore; }
    void CurrScore(int32_t value);

    void DumpInfo(nlohmann::json& out) const override;

    engine::Text* titleText = nullptr;
    engine::Text* scoreText = nullptr;
    engine::ParticleEmitter* thropyPS = nullptr;
    engine::ParticleEmitter* flowerBoom = nullptr;
    int32_t _currScore = 0;

  private:
    engine::Node* content_ = nullptr;
    engine::Tween countTween_;
    engine::CoHandle hideRoutine_;
    engine::Routine HideRoutine();
};

}  // namespace KQ::UI
