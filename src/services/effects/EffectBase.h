#pragma once
// Base of every screen effect: a node that a pool hands out, that is placed at a world
// position, plays, and reports back once its own duration has run out. Nobody keeps a handle on
// a playing effect; the report is the only way back to its pool.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Node.h"
#include "lib/IManagedObject.h"
#include "services/effects/EffectInfo.h"
#include "services/effects/EffectType.h"

namespace KQ {

class EffectBase : public engine::Node, public ZDLib::Patterns::IManagedObject {
  public:
    using CompleteCallback = std::function<void(const EffectInfo&)>;

    explicit EffectBase(std::string name = "Effect") : engine::Node(std::move(name)) {}

    /// Once, when the pool makes the copy: find the parts. Nothing in the base.
    void PreInit() override {}
    /// Nothing in the base.
    void Release() override {}

    /// Resets the placement (world position zero, no turn, scale 1), turns the effect by
    /// `rotation` degrees, puts it at the world position `spawnPos`, and reports to `OnComplete`
    /// after GetEffectingTime() seconds of game time (the duration is read now).
    virtual void PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                            EffectType effectType);
    /// The effect's time is up: hands this effect and its kind to the stored callback.
    virtual void PlayedEffect();
    /// How long the effect lives, in seconds.
    virtual float GetEffectingTime() const = 0;

    /// The kind it was last played as.
    EffectType CurrentType() const { return _effectType; }

    /// Pool size at start and growth step of this effect's pool.
    int effectCount = 5;
    /// Drawn in the layer above popups instead of the one above the game.
    bool isOnPopupEffect = false;

  protected:
    CompleteCallback _onComplete;
    EffectType _effectType = EffectType::Boom_Effect;
};

}  // namespace KQ
