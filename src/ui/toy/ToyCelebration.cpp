#include "ui/toy/ToyCelebration.h"

#include "engine/Tween.h"

namespace KQ::UI {

engine::Routine ToyCelebration::BounceAndWiggle(engine::Node& target) {
    engine::Tweens::KillAll(&target);
    co_await engine::Tweens::Scale(&target, 1.2f, 0.2f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetTarget(&target);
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

}  // namespace KQ::UI
