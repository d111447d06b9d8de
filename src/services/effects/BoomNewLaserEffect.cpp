/*
 * Restarts four optional panels from the burst point, then runs flight, growth and fade side by
 * side on the beams, while the spark strips only fly.
 */
#include "services/effects/BoomNewLaserEffect.h"

#include "engine/Tween.h"

namespace KQ {

namespace {
constexpr float kFlight = 2500;
}

void BoomNewLaserEffect::PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                                    EffectType effectType) {
    EffectBase::PlayEffect(spawnPos, rotation, std::move(OnComplete), effectType);
    for (engine::Image* panel : {upBeam, downBeam, upParticle, downParticle}) {
        if (!panel) continue;
        // Must come before the resets, or a tween still running from an earlier play would
        // overwrite them.
        engine::Tweens::KillAll(panel);
        panel->SetLocalPosition({0, 0, 0});
        panel->SetAlpha(1);
    }
    if (upBeam) engine::Tweens::LocalMoveY(upBeam, kFlight, 1.5f);
    if (upParticle) engine::Tweens::LocalMoveY(upParticle, kFlight, 1.5f);
    if (downBeam) engine::Tweens::LocalMoveY(downBeam, -kFlight, 1.5f);
    if (downParticle) engine::Tweens::LocalMoveY(downParticle, -kFlight, 1.5f);
    for (engine::Image* beam : {upBeam, downBeam}) {
        if (!beam) continue;
        const engine::Vec3 s = beam->LocalScale();
        beam->SetLocalScale({s.x, 0, s.z});  // every play grows from nothing
        // Growth and shrink are chained and end at 0.4 + 0.3 = 0.7 s, before the fade (1 s) and
        // the flight (1.5 s).
        engine::Tweens::Scale(beam, engine::Vec3{s.x, 0.9f, s.z}, 0.4f).OnComplete([beam, s] {
            engine::Tweens::Scale(beam, engine::Vec3{s.x, 0, s.z}, 0.3f);
        });
        engine::Tweens::Fade(beam, 0, 1).SetEase(engine::Ease::Linear);
    }
}

}  // namespace KQ
