/*
 * Animates node properties, plain values and delayed calls over time. The Tweens factories put a
 * TweenCore into one shared registry and return a Tween handle to it; Tweens::Update then steps
 * the live, unpaused cores. On its first step after the delay a core takes its start and end
 * values in Begin, Apply writes the eased value, and Finish lands on the final value and runs the
 * completion callback. Killing only clears a flag: cores leave the registry at the end of an
 * update pass or in Reset, so callbacks may make, kill or complete tweens during a pass.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Routine.h"

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
}

// The two early returns pin the ends to exactly 0 and 1 whatever the curve. OutExpo needs this,
// since its formula gives only about 0.999 at t = 1.
float EaseValue(Ease e, float t, float overshoot) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // Two half parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4 * t * t * t;
            const float u = 2 - 2 * t;
            return 1 - u * u * u / 2;
        }
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1) / 2;
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * t);
        case Ease::OutBack: {
            // Goes past 1 before settling, so the animated value runs beyond its end for a while.
            // With overshoot 1.70158, t = 0.5 already gives about 1.088.
            const float u = t - 1;
            return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
        }
        case Ease::OutBounce: {
            // Four parabolas that meet at height 1, with the dips between them bottoming out at
            // 0.75, 0.9375 and 0.984375. Each branch shifts t so that its own dip lies at zero.
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1 / d) return n * t * t;
            if (t < 2 / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    return t;
}

namespace detail {

// The kind decides which property Read takes and Apply writes, so a new property kind needs a case
// in both. Punch and shake kinds swing around the start value instead of moving to an end value.
enum class TweenKind : uint8_t {
    Move,
    MoveX,
    MoveY,
    LocalMove,
    LocalMoveX,
    LocalMoveY,
    AnchorPos,
    AnchorPosX,
    AnchorPosY,
    Scale,
    RotateFast,
    RotateBeyond,
    Size,
    FadeGraphic,
    FadeGroup,
    ColorGraphic,
    Fill,
    PunchScale,
    PunchPosition,
    PunchRotation,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    Value,
    Delayed
};

// The state behind a Tween handle, shared between the registry and the handles. A handle can
// therefore outlast the animation, and alive tells whether it still runs. The node, fader, owner
// and target pointers are plain ones and keep nothing alive.
struct TweenCore {
    TweenKind kind = TweenKind::Delayed;
    Node* node = nullptr;          // the animated node (graphics and images are nodes)
    GroupFader* fader = nullptr;   // for FadeGroup
    const Node* owner = nullptr;   // the node whose end kills this tween
    const void* target = nullptr;  // what by-target calls find

    float arg[4] = {};  // what the tween was made with: end value, punch, ...
    // Value tweens differ: MakeValue fills this at creation, because there is no property to read
    // later.
    float a[4] = {};    // start value, captured when it starts moving
    float b[4] = {};    // end value
    int dims = 1;       // channels used by Value tweens
    std::function<void(const float*)> setter;

    float duration = 0;
    float delayLeft = 0;
    float time = 0;  // inside the current cycle
    int cycle = 0;   // cycles played so far
    int loops = 1;   // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = 1.70158f;
    bool relative = false;
    bool unscaled = false;
    bool started = false;
    bool alive = true;
    bool paused = false;
    // Set once on entering Finish and not cleared again, so a tween ends at most once.
    bool finishing = false;

    // punch and shake
    int vibrato = 10;
    float elasticity = 1;                 // punch
    float strength = 0, randomness = 90;  // shake
    std::vector<float> shakePoints;       // x, y pairs of the jolts (the first and last are 0)

    std::function<void()> onComplete;
    std::function<void()> onUpdate;
};

// The pointer has lost its type, so the cast holds only for a pointer that was made from a
// TweenCore. An empty pointer counts as inactive.
bool TweenIsActive(const std::shared_ptr<void>& core) {
    return core && static_cast<const TweenCore*>(core.get())->alive;
}

std::shared_ptr<void> TweenCoreOf(const Tween& t) {
    return t.Core();
}

}  // namespace detail

using detail::TweenCore;
using detail::TweenKind;

namespace {

struct Registry {
    // May grow while a pass runs, when a callback makes a tween, but entries are not removed until
    // the pass is over.
    std::vector<std::shared_ptr<TweenCore>> cores;
    bool updating = false;
};

Registry& Reg() {
    // Built on first use, so a tween made during static initialisation still finds a registry.
    static Registry r;
    return r;
}

// Returns the ends untouched because the formula can round them away: from 100000000 to 1 it gives
// 0 at p = 1 in float. Values of p above 1, as OutBack produces, run on past b.
float LerpExact(float a, float b, float p) {
    if (p == 1) return b;
    if (p == 0) return a;
    return a + (b - a) * p;
}

void LerpAll(const TweenCore& c, float p, float* out, int n) {
    for (int i = 0; i < n; ++i) out[i] = LerpExact(c.a[i], c.b[i], p);
}

// A damped swing: 0 at both ends, first out towards +1, back swings scaled by elasticity.
float PunchCurve(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    const float swings = static_cast<float>(std::max(1, vibrato));  // half oscillations
    float s = std::sin(kPi * swings * t);
    // Only the swings to the far side are scaled, so elasticity 0 never crosses the start value.
    // With vibrato 2 and elasticity 0.5 the curve is 0.75 at t = 0.25 and -0.125 at t = 0.75.
    if (s < 0) s *= std::clamp(elasticity, 0.f, 1.f);
    return s * (1 - t);
}

// Builds the jolts of a shake: `n` points whose size fades to nothing, with the start value
// (offset 0) before the first and after the last.
void MakeShakePoints(TweenCore& c, bool oneAxis) {
    // For a shake, vibrato counts jolts per second, whereas for a punch it is the total number of
    // half swings. Vibrato 10 over 0.5 s gives 5 jolts, and very short shakes still get 2.
    const int n = std::max(2, static_cast<int>(std::lround(c.vibrato * c.duration)));
    // Two extra pairs stay at zero, and the loop below fills only the ones between them. They make
    // the shake leave from the start value and come back to it.
    c.shakePoints.assign(static_cast<size_t>(n + 2) * 2, 0.f);
    const float rnd = std::clamp(c.randomness, 0.f, 180.f);
    float angle = Random::VisualRange(0.f, 360.f);
    for (int i = 0; i < n; ++i) {
        // Fades in even steps: with strength 10 and 5 jolts the sizes are 10, 8, 6, 4 and 2.
        const float size = c.strength * (1 - static_cast<float>(i) / static_cast<float>(n));
        float x, y;
        if (oneAxis) {
            // On one axis the jolts alternate sides, and randomness only shortens them. At 180 a
            // jolt may lose up to half its size, at 90 up to a quarter.
            const float sign = (i % 2 == 0) ? 1.f : -1.f;
            x = sign * size * (1 - 0.5f * Random::VisualRange(0.f, rnd / 180.f));
            y = 0;
        } else {
            // Each jolt points roughly opposite to the one before, off by at most rnd degrees
            // either way. With randomness 0 the shake stays on one line.
            if (i > 0) angle += 180 + Random::VisualRange(-rnd, rnd);
            const float r = angle * kPi / 180;
            x = size * std::cos(r);
            y = size * std::sin(r);
        }
        c.shakePoints[static_cast<size_t>(i + 1) * 2] = x;
        c.shakePoints[static_cast<size_t>(i + 1) * 2 + 1] = y;
    }
}

Vec2 ShakeOffset(const TweenCore& c, float t) {
    if (t <= 0 || t >= 1 || c.shakePoints.size() < 4) return {};
    const size_t points = c.shakePoints.size() / 2;
    const float segs = static_cast<float>(points - 1);
    const float at = t * segs;
    // The cap keeps the pair read at p[2] and p[3] inside the vector even if rounding puts t *
    // segs on the last point. With 5 jolts there are 7 points and 6 segments, so t = 0.25 gives at
    // = 1.5, halfway between the first and second jolt.
    size_t i = std::min(static_cast<size_t>(at), points - 2);
    const float f = at - static_cast<float>(i);
    const float* p = &c.shakePoints[i * 2];
    return {Lerp(p[0], p[2], f), Lerp(p[1], p[3], f)};
}

// Fills only the channels the kind uses and leaves the others as they were. FadeGroup reads
// through the fader, because its node may be null.
void Read(const TweenCore& c, float* v) {
    Node* n = c.node;
    switch (c.kind) {
        case TweenKind::Move: {
            const Vec3 p = n->Position();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            break;
        }
        case TweenKind::MoveX:
            v[0] = n->Position().x;
            break;
        case TweenKind::MoveY:
            v[0] = n->Position().y;
            break;
        case TweenKind::LocalMove:
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition: {
            const Vec3 p = n->LocalPosition();
            v[0] = p.x, v[1] = p.y, v[2] = p.z;
            break;
        }
        case TweenKind::LocalMoveX:
            v[0] = n->LocalPosition().x;
            break;
        case TweenKind::LocalMoveY:
            v[0] = n->LocalPosition().y;
            break;
        case TweenKind::AnchorPos: {
            const Vec2 p = n->AnchoredPosition();
            v[0] = p.x, v[1] = p.y;
            break;
        }
        case TweenKind::AnchorPosX:
            v[0] = n->AnchoredPosition().x;
            break;
        case TweenKind::AnchorPosY:
            v[0] = n->AnchoredPosition().y;
            break;
        case TweenKind::Scale:
        case TweenKind::PunchScale:
        case TweenKind::ShakeScale: {
            const Vec3 s = n->LocalScale();
            v[0] = s.x, v[1] = s.y, v[2] = s.z;
            break;
        }
        case TweenKind::RotateFast:
        case TweenKind::RotateBeyond:
        case TweenKind::PunchRotation:
        case TweenKind::ShakeRotation:
            v[0] = n->LocalRotationZ();
            break;
        case TweenKind::Size: {
            const Vec2 s = n->SizeDelta();
            v[0] = s.x, v[1] = s.y;
            break;
        }
        case TweenKind::FadeGraphic:
            // The downcast holds because this kind is made only by Tweens::Fade, which takes a
            // Graphic. ColorGraphic and Fill depend on ColorTo and FillAmount in the same way.
            v[0] = static_cast<Graphic*>(n)->Alpha();
            break;
        case TweenKind::FadeGroup:
            v[0] = c.fader->alpha;
            break;
        case TweenKind::ColorGraphic: {
            const Color col = static_cast<Graphic*>(n)->GetColor();
            v[0] = col.r, v[1] = col.g, v[2] = col.b, v[3] = col.a;
            break;
        }
        case TweenKind::Fill:
            v[0] = static_cast<Image*>(n)->FillAmount();
            break;
        case TweenKind::Value:
        case TweenKind::Delayed:
            break;
    }
}

// Takes the start value and works out the end value.
void Begin(TweenCore& c) {
    // From here on SetDelay and SetRelative are ignored, since the delay is over and the end value
    // is fixed.
    c.started = true;
    if (c.kind == TweenKind::Value) {
        // All four channels are filled whatever dims says; the spare ones are zero, and Apply
        // passes on only the first dims.
        for (int i = 0; i < 4; ++i) c.b[i] = c.relative ? c.a[i] + c.arg[i] : c.arg[i];
        return;
    }
    if (c.kind == TweenKind::Delayed) return;
    // Reading here and not at creation lets a delayed tween set off from wherever the property
    // stands once the delay is over.
    Read(c, c.a);
    switch (c.kind) {
        case TweenKind::RotateFast:
            if (c.relative) {
                c.b[0] = c.a[0] + c.arg[0];
            } else {
                // the shortest way round, ending exactly on the angle asked for
                const float diff = std::remainder(c.arg[0] - c.a[0], 360.f);
                c.b[0] = c.arg[0];
                // The start is moved by whole turns, not the end. From 350 to 10 the difference is
                // 20, so the start becomes -10 and the node turns forward by 20 degrees instead of
                // back by 340.
                c.a[0] = c.arg[0] - diff;
            }
            return;
        case TweenKind::PunchScale:
        case TweenKind::PunchPosition:
        case TweenKind::PunchRotation:
            for (int i = 0; i < 4; ++i) c.b[i] = c.a[i];
            return;
        case TweenKind::ShakePosition:
        case TweenKind::ShakeScale:
            for (int i = 0; i < 4; ++i) c.b[i] = c.a[i];
            // The jolts are drawn once per tween, because Begin does not run again for later
            // cycles. A looping shake thus repeats the same pattern.
            MakeShakePoints(c, false);
            return;
        case TweenKind::ShakeRotation:
            c.b[0] = c.a[0];
            MakeShakePoints(c, true);
            return;
        default:
            // RotateBeyond lands here too and keeps the angle as given, so going from 0 to 720
            // makes two full turns.
            for (int i = 0; i < 4; ++i) c.b[i] = c.relative ? c.a[i] + c.arg[i] : c.arg[i];
            return;
    }
}

// Puts the value for the cycle position t (0..1, already turned round for a backward cycle).
void Apply(TweenCore& c, float t) {
    Node* n = c.node;
    float v[4];
    // Property and value kinds use the eased p. Punches and shakes shape the plain t themselves,
    // so SetEase does not change them.
    const float p = EaseValue(c.ease, t, c.overshoot);
    switch (c.kind) {
        case TweenKind::Move: {
            LerpAll(c, p, v, 3);
            n->SetPosition({v[0], v[1], v[2]});
            break;
        }
        case TweenKind::MoveX: {
            // The position is read afresh on each step and only x is replaced, so MoveX and MoveY
            // can run on one node together. The other single-axis kinds do the same, while Move
            // writes all the axes and would overrule them.
            Vec3 pos = n->Position();
            pos.x = LerpExact(c.a[0], c.b[0], p);
            n->SetPosition(pos);
            break;
        }
        case TweenKind::MoveY: {
            Vec3 pos = n->Position();
            pos.y = LerpExact(c.a[0], c.b[0], p);
            n->SetPosition(pos);
            break;
        }
        case TweenKind::LocalMove:
            LerpAll(c, p, v, 3);
            n->SetLocalPosition({v[0], v[1], v[2]});
            break;
        case TweenKind::LocalMoveX: {
            Vec3 pos = n->LocalPosition();
            pos.x = LerpExact(c.a[0], c.b[0], p);
            n->SetLocalPosition(pos);
            break;
        }
        case TweenKind::LocalMoveY: {
            Vec3 pos = n->LocalPosition();
            pos.y = LerpExact(c.a[0], c.b[0], p);
            n->SetLocalPosition(pos);
            break;
        }
        case TweenKind::AnchorPos:
            LerpAll(c, p, v, 2);
            n->SetAnchoredPosition({v[0], v[1]});
            break;
        case TweenKind::AnchorPosX: {
            Vec2 pos = n->AnchoredPosition();
            pos.x = LerpExact(c.a[0], c.b[0], p);
            n->SetAnchoredPosition(pos);
            break;
        }
        case TweenKind::AnchorPosY: {
            Vec2 pos = n->AnchoredPosition();
            pos.y = LerpExact(c.a[0], c.b[0], p);
            n->SetAnchoredPosition(pos);
            break;
        }
        case TweenKind::Scale:
            LerpAll(c, p, v, 3);
            n->SetLocalScale({v[0], v[1], v[2]});
            break;
        case TweenKind::RotateFast:
        case TweenKind::RotateBeyond:
            n->SetLocalRotationZ(LerpExact(c.a[0], c.b[0], p));
            break;
        case TweenKind::Size:
            LerpAll(c, p, v, 2);
            n->SetSizeDelta({v[0], v[1]});
            break;
        case TweenKind::FadeGraphic:
            static_cast<Graphic*>(n)->SetAlpha(LerpExact(c.a[0], c.b[0], p));
            break;
        case TweenKind::FadeGroup:
            c.fader->alpha = LerpExact(c.a[0], c.b[0], p);
            break;
        case TweenKind::ColorGraphic:
            LerpAll(c, p, v, 4);
            static_cast<Graphic*>(n)->SetColor({v[0], v[1], v[2], v[3]});
            break;
        case TweenKind::Fill:
            static_cast<Image*>(n)->SetFillAmount(LerpExact(c.a[0], c.b[0], p));
            break;
        case TweenKind::PunchScale:
        case TweenKind::PunchPosition: {
            // The punch is added to the captured start, not to the current value, so steps do not
            // pile up and the node returns to where it began.
            const float f = PunchCurve(t, c.vibrato, c.elasticity);
            const Vec3 val = f == 0
                                 ? Vec3{c.a[0], c.a[1], c.a[2]}
                                 : Vec3{c.a[0] + c.arg[0] * f, c.a[1] + c.arg[1] * f, c.a[2] + c.arg[2] * f};
            if (c.kind == TweenKind::PunchScale)
                n->SetLocalScale(val);
            else
                n->SetLocalPosition(val);
            break;
        }
        case TweenKind::PunchRotation: {
            const float f = PunchCurve(t, c.vibrato, c.elasticity);
            n->SetLocalRotationZ(f == 0 ? c.a[0] : c.a[0] + c.arg[0] * f);
            break;
        }
        case TweenKind::ShakePosition:
        case TweenKind::ShakeScale: {
            const Vec2 o = ShakeOffset(c, t);
            // A shake works in x and y only; z keeps its start value.
            const Vec3 val = (o.x == 0 && o.y == 0) ? Vec3{c.a[0], c.a[1], c.a[2]}
                                                    : Vec3{c.a[0] + o.x, c.a[1] + o.y, c.a[2]};
            if (c.kind == TweenKind::ShakeScale)
                n->SetLocalScale(val);
            else
                n->SetLocalPosition(val);
            break;
        }
        case TweenKind::ShakeRotation: {
            const float o = ShakeOffset(c, t).x;
            n->SetLocalRotationZ(o == 0 ? c.a[0] : c.a[0] + o);
            break;
        }
        case TweenKind::Value:
            LerpAll(c, p, v, c.dims);
            // The setter gets a pointer to a local array, so it must copy what it needs before
            // returning.
            if (c.setter) c.setter(v);
            break;
        case TweenKind::Delayed:
            break;
    }
}

bool Backward(const TweenCore& c, int cycle) {
    // Cycles count from 0, so the first one runs forward and the odd ones backward.
    return c.loopType == LoopType::Yoyo && cycle % 2 == 1;
}

// Ends the tween on the end value of its last cycle.
void Finish(TweenCore& c, bool withCallbacks) {
    if (!c.alive || c.finishing) return;  // finishing: Complete() from its own update callback
    c.finishing = true;
    // A tween completed during its delay has not read its start yet, and Apply needs both ends.
    if (!c.started) Begin(c);
    // Picks the cycle whose end counts. A yoyo with 2 loops ends on cycle 1, which is backward, so
    // it finishes on the start value; with 3 loops it finishes on the end value. An endless tween
    // is treated as a single forward cycle.
    const int last = c.loops < 0 ? 0 : std::max(1, c.loops) - 1;
    Apply(c, Backward(c, last) ? 0.f : 1.f);
    if (withCallbacks && c.onUpdate) c.onUpdate();
    if (!c.alive) return;  // killed from its own update callback
    // Cleared before the callback runs, so inside it the tween already counts as inactive and
    // cannot be completed again.
    c.alive = false;
    // Run from a local copy, so the function survives even if it calls Tweens::Reset, which clears
    // the core's callbacks.
    auto done = std::move(c.onComplete);
    c.onComplete = nullptr;
    if (withCallbacks && done) done();
}

// Callbacks are let go only when the tween leaves the pass, never while one of them runs.
void ReleaseCallbacks(TweenCore& c) {
    c.onComplete = nullptr;
    c.onUpdate = nullptr;
    c.setter = nullptr;
}

void KillCore(TweenCore& c) {
    // Only the flag changes: the property stays where it is, no callback runs, and the core waits
    // in the registry for its removal.
    c.alive = false;
}

void Step(TweenCore& c, float d) {
    if (c.delayLeft > 0) {
        c.delayLeft -= d;
        if (c.delayLeft > 0) return;
        // Time left over from the delay goes into the animation. With 0.02 s of delay left and a
        // 0.05 s step, the tween starts 0.03 s in, so chained delays do not drift by part of a
        // frame.
        d = -c.delayLeft;
        c.delayLeft = 0;
    }
    if (!c.started) Begin(c);
    // Also guards the code below: with a zero duration an endless tween would never leave the
    // loop, and t would divide by zero. Such a tween finishes on its first step, whatever its loop
    // count.
    if (c.duration <= 0) {
        Finish(c, true);
        return;
    }
    c.time += d;
    // A long frame may cross several cycles. An endless 0.1 s tween stepped by 0.25 s moves on two
    // cycles and stands 0.05 s into the third.
    while (c.time >= c.duration) {
        if (c.loops >= 0 && c.cycle + 1 >= std::max(1, c.loops)) {
            Finish(c, true);
            return;
        }
        c.time -= c.duration;
        ++c.cycle;
    }
    const float t = c.time / c.duration;
    // Backward cycles turn t round before easing, so the way back retraces the same curve in
    // reverse.
    Apply(c, Backward(c, c.cycle) ? 1 - t : t);
    if (c.onUpdate) c.onUpdate();
}

// A null node gives an empty Tween, on which the chained setters do nothing, so callers need no
// check. At most four values fit into arg.
Tween Make(TweenKind kind, Node* node, float duration, std::initializer_list<float> arg) {
    if (!node) return {};
    auto c = std::make_shared<TweenCore>();
    c->kind = kind;
    c->node = node;
    c->owner = node;
    c->target = node;
    c->duration = duration;
    int i = 0;
    for (float v : arg) c->arg[i++] = v;
    // The registry holds its own reference, so the tween runs on even if the caller drops the
    // handle.
    Reg().cores.push_back(c);
    return Tween{std::move(c)};
}

// There is no node or owner here. Without a target such a tween can be ended early only through
// its handle or by Tweens::Reset.
Tween MakeValue(const float* from, const float* to, int dims, float duration,
                std::function<void(const float*)> setter, const void* target) {
    auto c = std::make_shared<TweenCore>();
    c->kind = TweenKind::Value;
    c->dims = dims;
    for (int i = 0; i < dims; ++i) {
        c->a[i] = from[i];
        c->arg[i] = to[i];
    }
    c->duration = duration;
    c->setter = std::move(setter);
    c->target = target;
    Reg().cores.push_back(c);
    return Tween{std::move(c)};
}

}  // namespace

// ---- Tween ----

Tween& Tween::SetEase(Ease e, float overshoot) {
    if (core_) {
        core_->ease = e;
        core_->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_ && !core_->started) core_->delayLeft = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Zero is taken as one cycle, and a negative count as endless.
        core_->loops = loops < 0 ? -1 : std::max(1, loops);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (core_ && !core_->started) core_->relative = relative;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    // A dead core takes no callback, since it would never run and would keep its captures alive as
    // long as a handle exists.
    if (core_ && core_->alive) core_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_ && core_->alive) core_->onUpdate = std::move(fn);
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    if (core_) core_->target = target;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}

void Tween::Complete(bool withCallbacks) {
    if (!core_) return;
    auto keep = core_;  // a callback may drop the last handle
    Finish(*keep, withCallbacks);
}

void Tween::Kill() {
    if (core_) KillCore(*core_);
}

void Tween::Rewind() {
    if (!core_ || !core_->alive) return;
    TweenCore& c = *core_;
    // Nothing has been written before the start, so there is nothing to put back. The tween stays
    // started, so its start value is not read again and a delay already over does not come back.
    if (c.started) Apply(c, 0);
    c.time = 0;
    c.cycle = 0;
    c.paused = true;
}

bool Tween::IsActive() const {
    return core_ && core_->alive;
}

float Tween::Duration() const {
    return core_ ? core_->duration : 0;
}

const void* Tween::Target() const {
    return core_ ? core_->target : nullptr;
}

// ---- Tweens ----

Tween Tweens::Move(Node* n, Vec3 to, float d) {
    return Make(TweenKind::Move, n, d, {to.x, to.y, to.z});
}
Tween Tweens::MoveX(Node* n, float to, float d) {
    return Make(TweenKind::MoveX, n, d, {to});
}
Tween Tweens::MoveY(Node* n, float to, float d) {
    return Make(TweenKind::MoveY, n, d, {to});
}
Tween Tweens::LocalMove(Node* n, Vec3 to, float d) {
    return Make(TweenKind::LocalMove, n, d, {to.x, to.y, to.z});
}
Tween Tweens::LocalMoveX(Node* n, float to, float d) {
    return Make(TweenKind::LocalMoveX, n, d, {to});
}
Tween Tweens::LocalMoveY(Node* n, float to, float d) {
    return Make(TweenKind::LocalMoveY, n, d, {to});
}
Tween Tweens::AnchorPos(Node* n, Vec2 to, float d) {
    return Make(TweenKind::AnchorPos, n, d, {to.x, to.y});
}
Tween Tweens::AnchorPosX(Node* n, float to, float d) {
    return Make(TweenKind::AnchorPosX, n, d, {to});
}
Tween Tweens::AnchorPosY(Node* n, float to, float d) {
    return Make(TweenKind::AnchorPosY, n, d, {to});
}
Tween Tweens::Scale(Node* n, Vec3 to, float d) {
    return Make(TweenKind::Scale, n, d, {to.x, to.y, to.z});
}
Tween Tweens::Scale(Node* n, float to, float d) {
    return Make(TweenKind::Scale, n, d, {to, to, to});
}

Tween Tweens::RotateZ(Node* n, float toDeg, float d, RotateMode mode) {
    // Fast takes the shorter way round; any other mode turns through the full angle.
    return Make(mode == RotateMode::Fast ? TweenKind::RotateFast : TweenKind::RotateBeyond, n, d, {toDeg});
}

Tween Tweens::Size(Node* n, Vec2 to, float d) {
    return Make(TweenKind::Size, n, d, {to.x, to.y});
}
Tween Tweens::Fade(Graphic* g, float to, float d) {
    return Make(TweenKind::FadeGraphic, g, d, {to});
}

Tween Tweens::Fade(GroupFader* g, float to, float d) {
    if (!g) return {};
    // With a null owner Make returns an empty handle, which leads to the second branch.
    Tween t = Make(TweenKind::FadeGroup, g->Owner(), d, {to});
    if (auto& c = t.Core()) {
        c->fader = g;
        // The fader becomes the target while the owner stays the node, so by-target calls find the
        // tween through either.
        c->target = g;
    } else {
        // a fader without an owner node: nothing ends it but the caller
        auto core = std::make_shared<TweenCore>();
        core->kind = TweenKind::FadeGroup;
        core->fader = g;
        core->target = g;
        core->duration = d;
        core->arg[0] = to;
        Reg().cores.push_back(core);
        return Tween{std::move(core)};
    }
    return t;
}

Tween Tweens::ColorTo(Graphic* g, Color to, float d) {
    return Make(TweenKind::ColorGraphic, g, d, {to.r, to.g, to.b, to.a});
}
Tween Tweens::FillAmount(Image* img, float to, float d) {
    return Make(TweenKind::Fill, img, d, {to});
}

Tween Tweens::PunchScale(Node* n, Vec3 punch, float d, int vibrato, float elasticity) {
    Tween t = Make(TweenKind::PunchScale, n, d, {punch.x, punch.y, punch.z});
    // Setting these after Make is early enough, as they are not read before the first step.
    if (auto& c = t.Core()) c->vibrato = vibrato, c->elasticity = elasticity;
    return t;
}

Tween Tweens::PunchPosition(Node* n, Vec3 punch, float d, int vibrato, float elasticity) {
    Tween t = Make(TweenKind::PunchPosition, n, d, {punch.x, punch.y, punch.z});
    if (auto& c = t.Core()) c->vibrato = vibrato, c->elasticity = elasticity;
    return t;
}

Tween Tweens::PunchRotation(Node* n, float punchDeg, float d, int vibrato, float elasticity) {
    Tween t = Make(TweenKind::PunchRotation, n, d, {punchDeg});
    if (auto& c = t.Core()) c->vibrato = vibrato, c->elasticity = elasticity;
    return t;
}

namespace {
Tween MakeShake(TweenKind kind, Node* n, float d, float strength, int vibrato, float randomness) {
    // No end values are passed: the motion comes from the shake points that Begin draws.
    Tween t = Make(kind, n, d, {});
    if (auto& c = t.Core()) {
        c->strength = strength;
        c->vibrato = vibrato;
        c->randomness = randomness;
    }
    return t;
}
}  // namespace

Tween Tweens::ShakePosition(Node* n, float d, float strength, int vibrato, float randomness) {
    return MakeShake(TweenKind::ShakePosition, n, d, strength, vibrato, randomness);
}
Tween Tweens::ShakeRotation(Node* n, float d, float strengthDeg, int vibrato, float randomness) {
    return MakeShake(TweenKind::ShakeRotation, n, d, strengthDeg, vibrato, randomness);
}
Tween Tweens::ShakeScale(Node* n, float d, float strength, int vibrato, float randomness) {
    return MakeShake(TweenKind::ShakeScale, n, d, strength, vibrato, randomness);
}

Tween Tweens::Value(float from, float to, float d, std::function<void(float)> setter, const void* target) {
    // The addresses of the parameters are good enough because MakeValue copies the numbers before
    // it returns. The lambda adapts the typed setter to the common float pointer form and
    // tolerates an empty one.
    return MakeValue(
        &from, &to, 1, d,
        [s = std::move(setter)](const float* v) {
            if (s) s(v[0]);
        },
        target);
}

Tween Tweens::Value(Vec3 from, Vec3 to, float d, std::function<void(Vec3)> setter, const void* target) {
    const float f[3] = {from.x, from.y, from.z}, t[3] = {to.x, to.y, to.z};
    return MakeValue(
        f, t, 3, d,
        [s = std::move(setter)](const float* v) {
            if (s) s({v[0], v[1], v[2]});
        },
        target);
}

Tween Tweens::Value(Color from, Color to, float d, std::function<void(Color)> setter, const void* target) {
    const float f[4] = {from.r, from.g, from.b, from.a}, t[4] = {to.r, to.g, to.b, to.a};
    return MakeValue(
        f, t, 4, d,
        [s = std::move(setter)](const float* v) {
            if (s) s({v[0], v[1], v[2], v[3]});
        },
        target);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> fn, const void* target) {
    auto c = std::make_shared<TweenCore>();
    c->kind = TweenKind::Delayed;
    // The wait is the duration of a tween that animates nothing, and Finish runs fn as its
    // completion callback. Zero seconds therefore means the next update pass, not at once.
    c->duration = std::max(0.f, seconds);
    c->target = target;
    c->onComplete = std::move(fn);
    Reg().cores.push_back(c);
    return Tween{std::move(c)};
}

namespace {
bool Matches(const TweenCore& c, const void* target) {
    // The owner is tested as well, so a tween given another target by SetTarget is still found
    // through its node. Callers turn away a null target, which would otherwise match the tweens
    // that have neither.
    return c.alive && (c.target == target || static_cast<const void*>(c.owner) == target);
}
}  // namespace

int Tweens::KillAll(const void* target, bool complete) {
    if (!target) return 0;
    auto& cores = Reg().cores;
    int n = 0;
    // Goes by index and asks for the size each time, as an added tween may move the vector's
    // storage. Tweens that a callback adds for the same target are ended in this call too.
    for (size_t i = 0; i < cores.size(); ++i) {  // completion callbacks may add tweens
        if (!Matches(*cores[i], target)) continue;
        ++n;
        if (complete) {
            // Holds the core while its callbacks run, since one of them may call Tweens::Reset and
            // empty the registry.
            auto keep = cores[i];
            Finish(*keep, true);
        } else {
            KillCore(*cores[i]);
        }
    }
    return n;
}

int Tweens::CompleteAll(const void* target, bool withCallbacks) {
    if (!target) return 0;
    auto& cores = Reg().cores;
    int n = 0;
    for (size_t i = 0; i < cores.size(); ++i) {
        if (!Matches(*cores[i], target)) continue;
        ++n;
        auto keep = cores[i];
        Finish(*keep, withCallbacks);
    }
    return n;
}

// Paused tweens and those still in their delay count as well.
bool Tweens::IsTweening(const void* target) {
    if (!target) return false;
    for (auto& c : Reg().cores)
        if (Matches(*c, target)) return true;
    return false;
}

void Tweens::Update(float dt, float unscaledDt) {
    Registry& r = Reg();
    if (r.updating) return;  // no nested passes
    r.updating = true;
    const size_t count = r.cores.size();  // tweens made during the pass start next frame
    bool anyDead = false;
    // Indexing keeps working when a callback adds a tween and the vector moves; the cores
    // themselves stay at their addresses.
    for (size_t i = 0; i < count; ++i) {
        TweenCore* c = r.cores[i].get();  // stays alive: removal waits for the end of the pass
        if (c->alive && !c->paused) Step(*c, c->unscaled ? unscaledDt : dt);
        // Dead cores are noticed even when they were skipped. One killed after its turn may stay
        // until the next pass, which finds it here.
        anyDead |= !c->alive;
    }
    r.updating = false;
    if (anyDead) {
        std::erase_if(r.cores, [](const std::shared_ptr<TweenCore>& c) {
            if (c->alive) return false;
            // A handle may still hold the core, so the callbacks are cleared by hand to free what
            // they captured.
            ReleaseCallbacks(*c);
            return true;
        });
    }
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& c : Reg().cores) n += c->alive ? 1 : 0;
    return n;
}

void Tweens::Reset() {
    Registry& r = Reg();
    // Ends the tweens where they stand, with no completion callbacks. During a pass only the flags
    // may change, because Update still works on a raw pointer to a core the registry owns.
    for (auto& c : r.cores) KillCore(*c);
    if (r.updating) return;  // the pass drops them when it ends
    for (auto& c : r.cores) ReleaseCallbacks(*c);
    r.cores.clear();
}

}  // namespace engine
