/*
 * Restarts both beams from a clean state: each opens to 0.9 of its width in 0.2 s, while the fade,
 * delayed by 0.1 s, ends at 0.5 s.
 */
#include "services/effects/BoomLaserEffect.h"

#include "engine/Tween.h"

namespace KQ {

void BoomLaserEffect::PlayEffect(engine::Vec2 spawnPos, float rotation, CompleteCallback OnComplete,
                                 EffectType effectType) {
    EffectBase::PlayEffect(spawnPos, rotation, std::move(OnComplete), effectType);
    for (engine::Image* beam : {leftBeam, rightBeam}) {
        if (!beam) continue;
        beam->SetLocalPosition({0, 0, 0});
        beam->SetAlpha(1);
        // Tweens left from an earlier play would fight the new ones.
        engine::Tweens::KillAll(beam);
        beam->SetLocalScale({0, 1, 1});
        engine::Tweens::Scale(beam, engine::Vec3{0.9f, 1, 1}, 0.2f).SetEase(engine::Ease::OutSine);
        engine::Tweens::Fade(beam, 0, 0.4f).SetDelay(0.1f);
    }
}

}  // namespace KQ
