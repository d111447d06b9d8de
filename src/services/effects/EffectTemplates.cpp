/*
 * Builds the effects that the pools copy. Defaults maps each kind to a maker function; a maker
 * creates the effect object through Make, then hangs emitters (AddBurst) or image panels
 * (AddPanel) under it and stores the pointers its class animates. The pictures are computed in
 * code on first use and kept in function statics, so the copies of a kind share one sprite while
 * having nodes of their own. Positions and sizes set here are the resting state that PlayEffect
 * starts from.
 */
#include "services/effects/EffectTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Image.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteCanvas.h"
#include "engine/Text.h"
#include "services/effects/BoomLaserEffect.h"
#include "services/effects/BoomNewLaserEffect.h"
#include "services/effects/MultipleParticlesEffect.h"
#include "services/effects/ParticleEffect.h"
#include "services/effects/ScoreEffect.h"

namespace KQ {

using engine::Color;
using engine::ParticleEmitter;
using engine::SpritePtr;
using engine::Vec2;

namespace {

// ---------------------------------------------------------------------------------------------
// sprites, drawn once and shared by every copy

uint8_t Byte(float v) {
    // Clamps first, so a colour outside 0..1 saturates instead of wrapping round; 0.5 becomes
    // 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// 0 up to e0, 1 from e1 on, with a flat start and end between: a quarter of the way gives 0.0625 *
// 2.5 = 0.156. The two edges must differ, or it divides by zero.
float SmoothStep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

/// A sprite whose every pixel comes from fn(u, v) with u, v in 0..1 (v = 0 at the top).
template <class Fn>
SpritePtr Paint(int w, int h, Fn fn) {
    auto s = std::make_shared<engine::Sprite>();
    s->width = w;
    s->height = h;
    s->rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, so u and v never reach 0 or 1 exactly: with w = 128, u
            // runs from 0.0039 to 0.9961.
            const Color c = fn((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                               (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
            // Rows are stored one after another from the top, four bytes a pixel: at w = 128,
            // pixel (3, 2) starts at (256 + 3) * 4 = 1036.
            uint8_t* p = &s->rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = Byte(c.r);
            p[1] = Byte(c.g);
            p[2] = Byte(c.b);
            p[3] = Byte(c.a);
        }
    return s;
}

/// A beam across the sprite: white-hot core, coloured glow, fading in over `fadeIn` from
/// `along` = 0 and out over its last quarter.
Color BeamPixel(float along, float across, Color glow, float fadeIn = 0) {
    const float d = std::abs(across - 0.5f) * 2;  // 0 in the middle, 1 at the edge
    // Bell curve: 1 in the middle, 0.37 at d = 0.32, practically nothing at the edge.
    const float core = std::exp(-(d / 0.32f) * (d / 0.32f));
    const float halo = std::pow(std::max(0.f, 1 - d), 1.2f);
    // The test on fadeIn keeps SmoothStep from being called with two equal edges; at 0 the beam
    // has full strength right from its start.
    const float tail = (1 - SmoothStep(0.72f, 1.f, along)) * (fadeIn > 0 ? SmoothStep(0, fadeIn, along) : 1);
    Color c = engine::Lerp(glow, Color::White(), core);
    // Core and halo add up to more than 1 near the middle, hence the cap. Halfway to the edge,
    // 0.087 + 0.8 * 0.435 gives about 0.44 before the tail.
    c.a = std::min(1.f, core + 0.8f * halo) * tail;
    return c;
}

const Color kBeamGlow = Color::Hex(0xFFD34D);

/// Horizontal beam: starts at the left edge and runs to the right.
const SpritePtr& BeamSprite() {
    static const SpritePtr s = Paint(128, 48, [](float u, float v) { return BeamPixel(u, v, kBeamGlow); });
    return s;
}

/// Vertical beam: starts at the bottom edge and runs up.
const SpritePtr& UpBeamSprite() {
    static const SpritePtr s =
        Paint(48, 128, [](float u, float v) { return BeamPixel(1 - v, u, kBeamGlow, 0.1f); });
    return s;
}

/// A tall strip of sparks, dense at the bottom and thinning out towards the top.
const SpritePtr& SparkStripSprite() {
    static const SpritePtr s = [] {
        engine::SpriteCanvas cv(64, 256);
        uint32_t seed = 0x9E3779B9u;  // a fixed pattern: the picture is the same on every run
        // A xorshift generator giving 0 to 0.9999. The state must not be zero, or it would stay
        // zero. The sparks draw from one sequence, so adding, removing or reordering calls changes
        // the whole picture.
        auto next = [&seed] {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            return static_cast<float>(seed % 10000) / 10000.f;
        };
        for (int i = 0; i < 34; ++i) {
            const float t = next();
            // Squaring t crowds the sparks near the bottom: t = 0.5 gives y = 187, so about half
            // of them lie in the lowest quarter of the range.
            const float y = 246 - t * t * 236;  // more sparks low down
            // The strip widens upwards, from about 8.8 pixels either side of the middle at t = 0
            // to nearly 30.8 at t = 1, which keeps the centres inside the 64 pixel width.
            const float x = 32 + (next() - 0.5f) * 44 * (0.4f + t);
            const float r = 2.5f + next() * 4.5f * (1 - 0.6f * t);
            const float a = 1 - 0.75f * t;
            // The wide faint glow goes first, so that the bright core lies on top of it.
            cv.FillCircle(x, y, r * 2.2f, Color(1, 0.85f, 0.4f, 0.25f * a));
            cv.FillCircle(x, y, r, Color(1, 1, 0.92f, a));
        }
        return cv.ToSprite();
    }();
    return s;
}

/// A round puff, thick in the middle and soft at the rim.
const SpritePtr& PuffSprite() {
    static const SpritePtr s = Paint(64, 64, [](float u, float v) {
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        // In the corners d reaches 1.41; without the max, pow would get a negative base with a
        // fractional exponent and return NaN.
        return Color(1, 1, 1, std::pow(std::max(0.f, 1 - d), 1.5f));
    });
    return s;
}

/// A small round spark with a soft edge.
const SpritePtr& SparkSprite() {
    static const SpritePtr s = Paint(24, 24, [](float u, float v) {
        const float d = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2;
        // Solid out to 0.45 of the radius, then falling to clear at the rim; SmoothStep's clamp
        // keeps the corners clear too.
        return Color(1, 1, 1, 1 - SmoothStep(0.45f, 1.f, d));
    });
    return s;
}

const SpritePtr& BitSprite() {
    static const SpritePtr s = engine::SpriteCanvas::RoundedRect(24, 24, 5, Color::White(), false);
    return s;
}

/// A sharp triangular splinter.
const SpritePtr& ShardSprite() {
    static const SpritePtr s = [] {
        engine::SpriteCanvas cv(32, 32);
        // The slightly translucent outer triangle is drawn first and the opaque inner one over it,
        // which leaves a softer border.
        cv.FillPolygon({{3, 28}, {16, 2}, {29, 22}}, Color(1, 1, 1, 0.9f));
        cv.FillPolygon({{9, 24}, {16, 8}, {23, 20}}, Color::White());
        return cv.ToSprite();
    }();
    return s;
}

const SpritePtr& StarSprite() {
    static const SpritePtr s = engine::SpriteCanvas::Star(48, Color::White());
    return s;
}

// ---------------------------------------------------------------------------------------------
// parts

struct Burst {
    // The templates fill this struct by position. Most fields are floats, so swapping two of them
    // would still compile and silently change the effects.
    SpritePtr sprite;
    Color start, end;
    float life;
    float speedMin, speedMax;
    float sizeMin, sizeMax;
    float endSize;
    float gravity;
    int count;
};

// Adds one emitter under `parent` that throws its particles in a single burst in all directions.
// `at` is an offset from the effect's own origin, so it turns and moves with the effect.
ParticleEmitter* AddBurst(engine::Node& parent, const char* name, const Burst& b, Vec2 at = {0, 0}) {
    auto* ps = parent.AddChild<ParticleEmitter>(name);
    ps->sprite = b.sprite;
    ps->startColor = b.start;
    ps->endColor = b.end;
    ps->startLifetime = b.life;
    ps->startSpeedMin = b.speedMin;
    ps->startSpeedMax = b.speedMax;
    ps->startSizeMin = b.sizeMin;
    ps->startSizeMax = b.sizeMax;
    ps->endSizeFactor = b.endSize;
    ps->gravity = b.gravity;
    ps->spreadDeg = 360;
    ps->burstCount = b.count;
    // No steady stream: the burst alone supplies the particles, and the duration merely has to be
    // long enough to hold it.
    ps->ratePerSecond = 0;
    ps->duration = 0.05f;
    // Twice the burst, so 12 bits get a limit of 24 and a second burst fits while the first is
    // still alive.
    ps->maxParticles = b.count * 2;
    ps->SetLocalPosition({at.x, at.y, 0});
    return ps;
}

template <class E>
std::unique_ptr<E> Make(const char* name, int effectCount, bool onPopup = false) {
    // The name given here also becomes the name of the pool, which PreInit reads from its probe
    // copy.
    auto e = std::make_unique<E>(name);
    e->effectCount = effectCount;
    e->isOnPopupEffect = onPopup;
    return e;
}

engine::Image* AddPanel(engine::Node& parent, const char* name, const SpritePtr& sprite, Vec2 size,
                        Vec2 pivot, float turn) {
    auto* img = parent.AddChild<engine::Image>(name, sprite);
    img->SetRaycastTarget(false);  // effects never catch the pointer
    img->SetSizeDelta(size);
    img->SetPivot(pivot);
    img->SetLocalRotationZ(turn);
    // Invisible until PlayEffect sets alpha to 1, so a fresh copy shows nothing before its first
    // play.
    img->SetAlpha(0);
    return img;
}

}  // namespace

std::map<EffectType, EffectTemplates::Template> EffectTemplates::Defaults() {
    // Holds makers, not effects: PreInit calls each for a probe and passes it to the pool. A kind
    // that is not listed gets no pool, and firing it is just recorded.
    return {
        {EffectType::Boom_Effect, &Boom},
        {EffectType::Layer2_Effect, &Layer2},
        {EffectType::LayerSmoke_Effect, &LayerSmoke},
        {EffectType::Normal_Effect, &Normal},
        {EffectType::BoomLaser_Effect, &BoomLaser},
        {EffectType::BoomTwinkle_Effect, &BoomTwinkle},
        {EffectType::Score_Effect, &Score},
        {EffectType::ReviveTwinkle_Effect, &ReviveTwinkle},
        {EffectType::Piece_Effect, &Piece},
    };
}

// The bits start white because FireOnBoardBlock sets the shape's colour before the play.
std::unique_ptr<EffectBase> EffectTemplates::Normal() {
    auto e = Make<ParticleEffect>("Normal_Effect", 10);
    AddBurst(*e, "Bits",
             {BitSprite(), Color(1, 1, 1, 1), Color(1, 1, 1, 0), 0.55f, 300, 700, 18, 34, 0.3f, -1800, 12});
    return e;
}

// The end colour has alpha 0, so the shards fade out over their 0.6 s instead of vanishing at
// once.
std::unique_ptr<EffectBase> EffectTemplates::Layer2() {
    auto e = Make<ParticleEffect>("Layer2_Effect", 6);
    AddBurst(*e, "Shards",
             {ShardSprite(), Color(0.93f, 0.96f, 1, 0.95f), Color(0.8f, 0.88f, 1, 0), 0.6f, 250, 600, 26, 46,
              0.5f, -1500, 9});
    return e;
}

// An end size factor above 1 makes the puffs spread as they fade: 60 grows to 144 and 110 to 264.
std::unique_ptr<EffectBase> EffectTemplates::LayerSmoke() {
    auto e = Make<ParticleEffect>("LayerSmoke_Effect", 6);
    AddBurst(*e, "Smoke",
             {PuffSprite(), Color(0.78f, 0.78f, 0.81f, 0.75f), Color(0.6f, 0.6f, 0.64f, 0), 0.9f, 90, 240, 60,
              110, 2.4f, 80, 9});
    return e;
}

std::unique_ptr<EffectBase> EffectTemplates::BoomLaser() {
    auto e = Make<BoomLaserEffect>("BoomLaser_Effect", 4);
    // both beams start at the block; the left one is the right one turned half a turn
    e->rightBeam = AddPanel(*e, "RightBeam", BeamSprite(), {1150, 120}, {0, 0.5f}, 0);
    e->leftBeam = AddPanel(*e, "LeftBeam", BeamSprite(), {1150, 120}, {0, 0.5f}, 180);
    return e;
}

std::unique_ptr<EffectBase> EffectTemplates::BoomTwinkle() {
    // Nine emitters 120 apart, from -480 to 480, with two stars each, make 18 stars. The spacing
    // is along x, so the rotation given to PlayEffect turns the row for a column.
    auto e = Make<MultipleParticlesEffect>("BoomTwinkle_Effect", 4);
    // stars over a whole line of the board, centred on it
    for (int i = 0; i < 9; ++i)
        AddBurst(
            *e, "Stars",
            {StarSprite(), Color(1, 1, 0.92f, 1), Color(1, 0.85f, 0.35f, 0), 0.8f, 10, 80, 34, 64, 0, 0, 2},
            {-480.f + 120.f * static_cast<float>(i), 0});
    return e;
}

std::unique_ptr<EffectBase> EffectTemplates::Score() {
    auto e = Make<ScoreEffect>("Score_Effect", 3);
    auto* box =
        e->AddChild<engine::Image>("BoxBg", engine::SpriteCanvas::RoundedRect(64, 64, 24, Color::White()));
    // Sliced, so the rounded corners are not stretched when the 64 pixel sprite fills a 180 by 96
    // box.
    box->SetType(engine::Image::Type::Sliced);
    box->SetRaycastTarget(false);
    box->SetColor(Color::Hex(0xFF8A3D));
    box->SetSizeDelta({180, 96});
    // Added after the box so that it is drawn over it.
    auto* text = e->AddChild<engine::Text>("ScoreText", "+0", 60);
    text->SetRaycastTarget(false);
    text->SetBold(true);
    text->SetSizeDelta({420, 96});
    text->SetColor(Color::White());
    // Plain pointers to children that the effect node owns; they stay valid as long as these
    // children do.
    e->boxBg = box;
    e->scoreText = text;
    return e;
}

std::unique_ptr<EffectBase> EffectTemplates::Piece() {
    // The true puts this kind's pool in the popup layer; the other templates keep the default and
    // play over the game.
    auto e = Make<MultipleParticlesEffect>("Piece_Effect", 5, true);
    AddBurst(*e, "Stars",
             {StarSprite(), Color::Hex(0xFFD84A), Color(1, 0.7f, 0.2f, 0), 0.7f, 200, 500, 30, 56, 0.2f, -600,
              10});
    AddBurst(*e, "Sparks",
             {SparkSprite(), Color::White(), Color(1, 1, 0.8f, 0), 0.5f, 300, 700, 10, 20, 0.4f, -900, 14});
    return e;
}

std::unique_ptr<EffectBase> EffectTemplates::Boom() {
    auto e = Make<BoomNewLaserEffect>("Boom_Effect", 2);
    // Pivot at the bottom middle, the starting end of both sprites; the down panels are the same
    // pictures turned half a turn. PlayEffect skips null panels, so a forgotten assignment would
    // leave a part invisible without an error.
    e->upBeam = AddPanel(*e, "UpBeam", UpBeamSprite(), {110, 1400}, {0.5f, 0}, 0);
    e->downBeam = AddPanel(*e, "DownBeam", UpBeamSprite(), {110, 1400}, {0.5f, 0}, 180);
    e->upParticle = AddPanel(*e, "UpParticle", SparkStripSprite(), {160, 640}, {0.5f, 0}, 0);
    e->downParticle = AddPanel(*e, "DownParticle", SparkStripSprite(), {160, 640}, {0.5f, 0}, 180);
    // Height starts at nothing, but x and z must stay 1, because PlayEffect takes them from the
    // current scale and replaces y alone.
    e->upBeam->SetLocalScale({1, 0, 1});
    e->downBeam->SetLocalScale({1, 0, 1});
    return e;
}

std::unique_ptr<EffectBase> EffectTemplates::ReviveTwinkle() {
    auto e = Make<ParticleEffect>("ReviveTwinkle_Effect", 2);
    // With no gravity the stars drift evenly outwards, shrinking to a tenth: 40 ends at 4 and 70
    // at 7.
    AddBurst(*e, "Stars",
             {StarSprite(), Color(0.9f, 0.97f, 1, 1), Color(0.6f, 0.85f, 1, 0), 0.9f, 60, 260, 40, 70, 0.1f,
              0, 14});
    return e;
}

}  // namespace KQ
