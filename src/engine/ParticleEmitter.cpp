/*
 * Simulates particles in the emitter's local space and draws each as a turned quad. Play starts
 * emission with a burst, OnUpdate ages and moves the live particles and then adds new ones at the
 * set rate, and Draw derives colour and size from the age. Stop ends emission alone, so particles
 * already flying live out their time.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace engine {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}

ParticleEmitter::ParticleEmitter(std::string name) : Node(std::move(name)) {
    SetUpdateEnabled(true);
}

void ParticleEmitter::Play() {
    playing_ = true;
    playTime_ = 0;
    emitAcc_ = 0;
    // Particles left from an earlier Play stay and take up room under maxParticles.
    Emit(burstCount);
}

void ParticleEmitter::Stop() {
    playing_ = false;
    emitAcc_ = 0;
}

void ParticleEmitter::Reset() {
    particles_.clear();
    Stop();
}

void ParticleEmitter::Emit(int n) {
    const int room = maxParticles - static_cast<int>(particles_.size());
    // What doesn't fit is dropped, not put off; a negative count makes the loop do nothing.
    n = std::min(n, room);
    for (int i = 0; i < n; ++i) {
        const float angle = (directionDeg + Random::VisualRange(-spreadDeg / 2, spreadDeg / 2)) * kDegToRad;
        const float speed = Random::VisualRange(startSpeedMin, startSpeedMax);
        Particle p;
        p.pos = {0, 0};
        p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.age = 0;
        // The floor keeps the age / life division in Draw away from zero.
        p.life = std::max(0.001f, startLifetime);
        p.size = Random::VisualRange(startSizeMin, startSizeMax);
        p.spin = Random::VisualRange(-180.f, 180.f);
        p.rot = Random::VisualRange(0.f, 360.f);
        particles_.push_back(p);
    }
}

void ParticleEmitter::OnUpdate(float dt) {
    // age and move what is alive; the dead ones are dropped in place
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        // Speed changes before position: at 100 upwards with gravity -900 and dt 0.02, it falls to
        // 82 and the particle rises 1.64.
        p.vel.y += gravity * dt;
        p.pos += p.vel * dt;
        p.rot += p.spin * dt;
        particles_[keep++] = p;
    }
    particles_.resize(keep);

    if (!playing_) return;
    playTime_ += dt;
    if (ratePerSecond > 0) {
        emitAcc_ += ratePerSecond * dt;
        // The fraction is carried over: 30 per second at dt 0.05 gives 1.5, so one now and 0.5
        // kept, then two next frame.
        const int n = static_cast<int>(emitAcc_);
        emitAcc_ -= static_cast<float>(n);
        Emit(n);
    }
    if (duration > 0 && playTime_ >= duration) Stop();
}

void ParticleEmitter::Draw(DrawList& list, const Affine2D& world, float alpha) const {
    static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const Particle& p : particles_) {
        const float f = Clamp01(p.age / p.life);
        Color c = Lerp(startColor, endColor, f);
        c.a *= alpha;
        if (c.a <= 0) continue;
        const float half = p.size * Lerp(1.f, endSizeFactor, f) / 2;
        const float r = p.rot * kDegToRad;
        const Vec2 ax{std::cos(r) * half, std::sin(r) * half};  // half of the quad's x side
        // The x side turned by 90 degrees, which keeps the quad square.
        const Vec2 ay{-ax.y, ax.x};                             // half of its y side
        const Vec2 corners[4] = {world.Apply(p.pos - ax - ay), world.Apply(p.pos + ax - ay),
                                 world.Apply(p.pos + ax + ay), world.Apply(p.pos - ax + ay)};
        list.AddQuad(sprite, corners, uvs, c);
    }
}

}  // namespace engine
