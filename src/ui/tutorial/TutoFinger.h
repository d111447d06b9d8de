#pragma once
// The pointing finger of the lessons: it taps at a point (a ripple each time it comes down) or
// drags from a tray piece to the cells it should go to, again and again until stopped. It never
// takes a press.
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "ui/base/KQObject.h"

namespace KQ::Tutorial {

class TutoFinger : public KQ::Base::KQObject {
  public:
    explicit TutoFinger(std::string name = "TutoFinger");
    /// The finger with its hand and ripple images.
    static std::unique_ptr<TutoFinger> Create();

    /// The hand image (its fingertip at the node's origin); the tap ripple (may be missing).
    engine::Image* fingerTrs = nullptr;
    engine::Image* pointImage = nullptr;
    /// Where the hand waits raised during a tap (local to the finger), and one tap's half cycle.
    engine::Vec2 fingerBasePos{36, -70};
    float cycleTime = 0.6f;
    bool isFirePoint = false;
    /// Alternates at the end of each half cycle of a tap: the ripple shows when the hand is down.
    bool isOnce = true;

    /// Ripples on when there is a ripple image; the finger hidden.
    void Init() override;
    /// Taps at `targetPos` (local to the finger's parent) until stopped.
    void PlayTouchFinger(engine::Vec2 targetPos, bool firePoint);
    /// Drags from `startPos` to `endPos` (local to the parent) until the routine is stopped.
    /// Started by its owner (RestartCo), which stops it with StopTutoFinger.
    engine::Routine PlayDragFinger(engine::Vec2 startPos, engine::Vec2 endPos);
    void StopTutoFinger();
    /// Stops every tween of the hand and the ripple (the ripple's are completed, so it ends
    /// faded out) and the tap loop.
    void ResetTweens();
    void FirePoint();
    void Release() override;

    /// Ripples fired so far (what a tap shows; read by tests and the dump).
    int RippleCount() const { return rippleCount_; }
    bool IsTapping() const { return tapCo_.IsRunning(); }
    /// Where the finger points now (local to its parent).
    engine::Vec2 Target() const { return target_; }

  private:
    /// The end of a tap's half cycle.
    void OnHalfCycle();
    engine::Routine TapLoop();
    engine::CoHandle tapCo_;
    engine::Vec2 target_{};
    int rippleCount_ = 0;
};

}  // namespace KQ::Tutorial
