#pragma once
// The little dance a toy does when it is complete: a bounce to 1.2 and back, then a wiggle
// about the view axis that settles at 0°. The detail popup and the new-toy popup both play it.
#include <string>

#include "engine/Node.h"
#include "engine/ParticleEmitter.h"
#include "engine/Routine.h"

namespace KQ::UI {

class ToyCelebration {
  public:
    /// Seconds of the bounce (two halves of 0.2 s) and of the wiggle (five turns of 0.15 s).
    static constexpr float kBounceTime = 0.4f;
    static constexpr float kWiggleTime = 0.75f;

    /// Stops the node's tweens, bounces it, then wiggles it. The routine belongs to `target`:
    /// it stops when the node goes.
    static engine::Routine BounceAndWiggle(engine::Node& target);
    /// The wiggle alone: 30°, −30°, 10°, −10°, 0°, each over 0.15 s, linear.
    static engine::Routine Wiggle(engine::Node& target);
    /// The sparkles of a complete toy: a burst of gold stars from `at` that fade to `endColor`
    /// and float up, under `parent`.
    static engine::ParticleEmitter* AddStarBurst(engine::Node& parent, const std::string& name,
                                                 engine::Vec2 at, engine::Color endColor, int count,
                                                 float lifetime, float speedMax, float sizeMax);
};

}  // namespace KQ::UI
