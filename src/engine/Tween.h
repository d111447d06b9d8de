#pragma once
// Tweens: values that move over time on node properties (or through a setter).
//
//   Tween t = Tweens::Scale(node, 1.f, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   co_await t;   // inside a routine: resumes when it completes or is killed
//
// Rules: Kill() freezes the value where it is and never calls on-complete; Complete() snaps to
// the end value and calls on-complete once (unless told not to); a tween dies with its node
// (its target). Punch and shake end exactly on the value they started from. The start value
// is taken when the tween starts moving (after its delay). Tweens advance in the frame loop's
// tween pass, before routines resume.
#include <functional>
#include <memory>

#include "engine/Math.h"

namespace engine {

class Node;
class Graphic;
class Image;
class GroupFader;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InOutCubic,
    OutCubic,
    OutSine,
    InOutSine,
    OutExpo,
    OutBack,
    OutBounce
};
enum class LoopType { Restart, Yoyo };
enum class RotateMode { Fast, FastBeyond360 };

/// The eased fraction for t in [0, 1]. Every ease maps 0 to 0 and 1 to 1.
float EaseValue(Ease e, float t, float overshoot = 1.70158f);

namespace detail {
struct TweenCore;
}

/// Handle to a tween. Copies refer to the same tween; an empty handle is inactive.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> c) : core_(std::move(c)) {}

    /// The default ease is OutQuad; overshoot is used by OutBack only.
    Tween& SetEase(Ease e, float overshoot = 1.70158f);
    Tween& SetDelay(float seconds);
    /// loops: total number of cycles; -1 repeats forever. Yoyo plays every second cycle backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is added to the start value.
    Tween& SetRelative(bool relative = true);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    /// The object that by-target calls (KillAll, CompleteAll) find this tween by.
    Tween& SetTarget(const void* target);
    /// Advance with unscaled frame time (for menus shown while the game is paused).
    Tween& SetUnscaled(bool unscaled = true);

    /// Jumps to the end (of the last loop) and calls on-complete once when withCallbacks.
    void Complete(bool withCallbacks = true);
    /// Stops where it is; never calls on-complete.
    void Kill();
    /// Puts the value back to the start and pauses the tween at its beginning (still alive).
    void Rewind();
    /// Alive: neither completed nor killed.
    bool IsActive() const;
    /// Seconds of one cycle, without delay.
    float Duration() const;
    const void* Target() const;

    const std::shared_ptr<detail::TweenCore>& Core() const { return core_; }

  private:
    std::shared_ptr<detail::TweenCore> core_;
};

/// Makes tweens and runs the tween pass.
class Tweens {
  public:
    // Positions. Move* work in world space, LocalMove* in the parent's space, AnchorPos* on the
    // anchored position of the node's rectangle.
    static Tween Move(Node* n, Vec3 to, float duration);
    static Tween MoveX(Node* n, float to, float duration);
    static Tween MoveY(Node* n, float to, float duration);
    static Tween LocalMove(Node* n, Vec3 to, float duration);
    static Tween LocalMoveX(Node* n, float to, float duration);
    static Tween LocalMoveY(Node* n, float to, float duration);
    static Tween AnchorPos(Node* n, Vec2 to, float duration);
    static Tween AnchorPosX(Node* n, float to, float duration);
    static Tween AnchorPosY(Node* n, float to, float duration);
    // Scale, turn, size
    static Tween Scale(Node* n, Vec3 to, float duration);
    static Tween Scale(Node* n, float to, float duration);
    /// Turns the local z angle to `toDeg`. Fast takes the shortest way; FastBeyond360 turns the
    /// whole difference (720 is two full turns).
    static Tween RotateZ(Node* n, float toDeg, float duration, RotateMode mode = RotateMode::Fast);
    static Tween Size(Node* n, Vec2 toSizeDelta, float duration);
    // Graphics
    static Tween Fade(Graphic* g, float toAlpha, float duration);
    static Tween Fade(GroupFader* g, float toAlpha, float duration);
    static Tween ColorTo(Graphic* g, Color to, float duration);
    static Tween FillAmount(Image* img, float to, float duration);
    // Punch: an elastic kick away from the start value and back. vibrato = oscillations;
    // elasticity 0..1 = how far the back swing goes beyond the start.
    static Tween PunchScale(Node* n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(Node* n, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(Node* n, float punchDeg, float duration, int vibrato = 10,
                               float elasticity = 1);
    // Shake: random jolts that fade out. strength in the property's units; randomness 0..180
    // degrees of direction change between jolts.
    static Tween ShakePosition(Node* n, float duration, float strength, int vibrato = 10,
                               float randomness = 90);
    static Tween ShakeRotation(Node* n, float duration, float strengthDeg, int vibrato = 10,
                               float randomness = 90);
    static Tween ShakeScale(Node* n, float duration, float strength, int vibrato = 10, float randomness = 90);
    // Value tweens through a setter. The target (optional) is what by-target calls find.
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter,
                       const void* target = nullptr);
    static Tween Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> setter,
                       const void* target = nullptr);
    static Tween Value(Color from, Color to, float duration, std::function<void(Color)> setter,
                       const void* target = nullptr);
    /// Calls fn after `seconds` (a tween with nothing to move).
    static Tween DelayedCall(float seconds, std::function<void()> fn, const void* target = nullptr);

    /// Kills (or, with complete, completes) every tween of the target: the tweens made with it
    /// as the target and those moving it (so a node finds its fades, its group's fades...).
    /// Returns how many.
    static int KillAll(const void* target, bool complete = false);
    /// Completes every tween of the target. Returns how many.
    static int CompleteAll(const void* target, bool withCallbacks = true);
    static bool IsTweening(const void* target);

    /// The frame loop's tween pass.
    static void Update(float dt, float unscaledDt);
    static int ActiveCount();
    static void Reset();
};

}  // namespace engine
