#pragma once
// The special gauge above the board: it fills with every cleared line and, once full, sends its
// star to a random plain block that becomes a boom block (the controller's UseAbility). It shows
// the count of InGameData::specialGaugeCount: a bar, a glow while it fills, a ring when it is
// almost full and a line effect on a big gain.
//
// Create() builds its node tree with our own sprites. The board's clearing animation runs
// MaxRoutine(0.7) after the blocks have broken whenever IsMax is set.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/AnimationPlayer.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "ui/base/KQObject.h"

namespace KQ::Logic {
class InGameController;
class InGameData;
}  // namespace KQ::Logic

namespace KQ::UI {

class SpecialGauge : public KQ::Base::KQObject {
  public:
    SpecialGauge();
    /// A gauge with its whole layout: bar and fill, outline and light glows, the almost-full
    /// ring, the star icon, the flying star, particles and the animation player.
    static std::unique_ptr<SpecialGauge> Create();

    // ---- layout ----
    /// The bar's fill (its fill amount is the gauge, 0 to 1).
    engine::Image* slider = nullptr;
    /// Plays while the bar fills.
    engine::ParticleEmitter* gaugeParticle = nullptr;
    /// Glows faded in while the bar fills.
    engine::Image* sliderOutLine = nullptr;
    engine::Image* lightImage = nullptr;
    /// The flying star: its node and its picture.
    engine::Node* starImageTrs = nullptr;
    engine::Image* starImage = nullptr;
    /// Follows the star (a child of its node).
    engine::ParticleEmitter* spawnParticle = nullptr;
    /// States "FullAnim", "None" and "SpawnEffect".
    engine::AnimationPlayer* gaugeAnimator = nullptr;
    /// The ring shown when the gauge is almost full.
    engine::Image* circleImage = nullptr;
    /// Plays on a big gain.
    engine::ParticleEmitter* lineEffectParticle = nullptr;
    /// The star icon at the end of the bar.
    engine::Node* gaugeStarIconTrs = nullptr;
    /// Wired by the play scene: the counters whose gauge count it shows (the process-wide ones
    /// when unset) and the controller that drops the boom block (the process-wide one when unset).
    KQ::Logic::InGameData* inGameData = nullptr;
    KQ::Logic::InGameController* inGameController = nullptr;

    // ---- state ----
    /// The gauge has just filled; the boom block is pending.
    bool IsMax = false;

    /// Once (controller set-up): takes the capacity, subscribes to the gauge count.
    void PreInit() override;
    /// Before each entrance animation: the gauge is empty and takes no updates.
    void BeforeInit();
    /// At the start of play with the stored count (shown silently).
    void InitSpecialGauge(int32_t initBreakLine);
    /// The count changed (handler of InGameData::OnNotifyChangedSpecialGaugeCount). A full gauge
    /// sets IsMax and empties the count at once; lines beyond the capacity are not carried over.
    void SetGaugeValue(int32_t gaugeValue, bool isSound, bool onlyGaugeFill);
    /// The full gauge empties and drops its boom block; waits for the drop.
    engine::Routine MaxRoutine(float delay);

    /// The dump's "gauge": {"count", "max", "isMax", "almostFull"} (what the bar shows).
    void WriteDump(nlohmann::json& out) const;
    /// The count the bar shows (the capacity while IsMax).
    int32_t ShownCount() const { return shownCount_; }
    /// The almost-full ring is on.
    bool IsAlmostFull() const { return almostFull_; }

  private:
    KQ::Logic::InGameData* Data() const;
    void FadeGlows(float toAlpha, float duration);
    void OnFillEnd(bool bigGain);

    int32_t _gaugeMax = 10;
    /// The next update is silent (used while emptying).
    bool _notEffect = false;
    /// Count at the last update.
    int32_t _prevGaugeCount = 0;
    /// The star's resting place (local to its parent).
    engine::Vec2 _startStarPos{};
    /// The gauge accepts updates.
    bool _isInit = false;

    int32_t shownCount_ = 0;
    bool almostFull_ = false;
    engine::Tween fillTween_;
    engine::Tween outlineFade_;
    engine::Tween lightFade_;
    engine::Tween ringFade_;
    engine::Subscription gaugeSubscription_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::UI
