#pragma once
// Simple sprite particles: emitted at the node's position, flying outwards, falling with gravity,
// shrinking and fading over their life. Drawn with the node, before its children.
#include <vector>

#include "engine/Image.h"

namespace engine {

class ParticleEmitter : public Node {
  public:
    explicit ParticleEmitter(std::string name = "Particles");

    SpritePtr sprite;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float startLifetime = 0.6f;                      // seconds
    float startSpeedMin = 200, startSpeedMax = 600;  // layout units per second
    float startSizeMin = 16, startSizeMax = 32;      // layout units
    float endSizeFactor = 0.2f;
    float gravity = -900;   // layout units per second², negative is down
    float spreadDeg = 360;  // emission cone around `directionDeg`
    float directionDeg = 90;
    float ratePerSecond = 0;  // continuous emission while playing
    int burstCount = 20;      // emitted at Play()
    float duration = 0.5f;    // seconds of continuous emission; <= 0: until Stop()
    int maxParticles = 500;

    void Play();
    /// Stops emitting; live particles run out.
    void Stop();
    /// Clears every live particle, then stops emission.
    void Reset();
    /// Emits n particles at once.
    void Emit(int n);
    bool IsPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }

    void OnUpdate(float dt) override;
    void Draw(DrawList& list, const Affine2D& world, float alpha) const override;

  private:
    struct Particle {
        Vec2 pos, vel;  // local space of the emitter
        float age, life, size, spin, rot;
    };
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float emitAcc_ = 0;
};

}  // namespace engine
