/*
 * Runs the dance of a finished toy as a chain of awaited tweens and sets up the star emitter that
 * goes with it. BounceAndWiggle first clears the node's running tweens, scales it, then hands over
 * to Wiggle, so the two parts never overlap. AddStarBurst fills in the emitter's settings without
 * calling Play; its caller chooses the moment.
 */
#include "ui/toy/ToyCelebration.h"

#include "engine/SpriteCanvas.h"
#include "engine/Tween.h"
#include "ui/popup/ClosingPopups.h"

namespace KQ::UI {

engine::Routine ToyCelebration::BounceAndWiggle(engine::Node& target) {
    engine::Tweens::KillAll(&target);
    co_await engine::Tweens::Scale(&target, 1.2f, 0.2f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetTarget(&target);
    // Yoyo ends at the scale the bounce began with, which a tween killed above may have left off
    // 1, so the scale is set outright.
    target.SetLocalScale(engine::Vec3::One());
    co_await Wiggle(target);
}

engine::Routine ToyCelebration::Wiggle(engine::Node& target) {
    for (float deg : {30.f, -30.f, 10.f, -10.f, 0.f})
        co_await engine::Tweens::RotateZ(&target, deg, 0.15f)
            .SetEase(engine::Ease::Linear)
            .SetTarget(&target);
    target.SetLocalRotationZ(0);
}

engine::ParticleEmitter* ToyCelebration::AddStarBurst(engine::Node& parent, const std::string& name,
                                                      engine::Vec2 at, engine::Color endColor, int count,
                                                      float lifetime, float speedMax, float sizeMax) {
    auto* ps = parent.AddChild<engine::ParticleEmitter>(name);
    ps->sprite = engine::SpriteCanvas::Star(48, engine::Color::White());
    ps->SetAnchoredPosition(at);
    ps->startColor = ClosingPopups::kGoldColor;
    ps->endColor = endColor;
    ps->burstCount = count;
    ps->startLifetime = lifetime;
    ps->startSpeedMin = speedMax * 0.41f;
    ps->startSpeedMax = speedMax;
    ps->startSizeMin = 28;
    ps->startSizeMax = sizeMax;
    ps->gravity = -500;
    return ps;
}

}  // namespace KQ::UI
