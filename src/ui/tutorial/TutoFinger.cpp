/*
 * Animates a pointing hand that either taps at one point or drags between two, with a ripple
 * spreading under the fingertip. For a tap the node stands still on the target and the hand image
 * moves inside it; for a drag the hand rests at the origin and the whole node moves. Both ways
 * begin with ResetTweens, so a new gesture starts from a clean state, and both fire ripples
 * through FirePoint. The tap loop is held in tapCo_, while the drag routine is held by whoever
 * starts it.
 */
#include "ui/tutorial/TutoFinger.h"

#include "ui/tutorial/TutorialArt.h"

namespace KQ::Tutorial {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr float kHandSize = 190;
constexpr float kRippleSize = 150;
}  // namespace

TutoFinger::TutoFinger(std::string name) : KQObject(std::move(name)) {}

std::unique_ptr<TutoFinger> TutoFinger::Create() {
    auto finger = std::make_unique<TutoFinger>();
    finger->SetSizeDelta({kHandSize, kHandSize});
    finger->pointImage = finger->AddChild<engine::Image>("PointImage", TutorialArt::Ripple(128));
    finger->pointImage->SetSizeDelta({kRippleSize, kRippleSize});
    finger->pointImage->SetRaycastTarget(false);
    finger->pointImage->SetAlpha(0);
    // the hand's fingertip sits on the node's origin: the image hangs below it
    auto* holder = finger->AddChild<engine::Node>("FingerHolder");
    finger->fingerTrs = holder->AddChild<engine::Image>("Finger", TutorialArt::Finger(192));
    finger->fingerTrs->SetSizeDelta({kHandSize, kHandSize});
    // The picture leaves 4 % free above the fingertip, so a pivot at 0.96 of the height puts the
    // tip on the origin.
    finger->fingerTrs->SetPivot({0.5f, 0.96f});
    finger->fingerTrs->SetRaycastTarget(false);
    return finger;
}

void TutoFinger::Init() {
    KQObject::Init();
    isFirePoint = pointImage != nullptr;
    ResetTweens();
    SetActive(false);
}

void TutoFinger::PlayTouchFinger(Vec2 targetPos, bool firePoint) {
    ResetTweens();
    isFirePoint = firePoint && pointImage;
    SetActive(true);
    fingerTrs->SetActive(true);
    target_ = targetPos;
    SetLocalPosition({targetPos.x, targetPos.y, 0});
    fingerTrs->SetLocalPosition({fingerBasePos.x, fingerBasePos.y, 0});
    // The first half cycle brings the hand down, so the flag has to start true; otherwise the
    // ripples would come while the hand is raised.
    isOnce = true;
    tapCo_ = RestartCo(tapCo_, TapLoop(), "TapLoop");
}

engine::Routine TutoFinger::TapLoop() {
    // down to the point and up again, for ever; each half cycle ends at one end
    for (;;) {
        // Each way takes cycleTime, so at 0.6 s a whole tap, and the time between ripples, is 1.2
        // s.
        co_await engine::Tweens::LocalMove(fingerTrs, {0, 0, 0}, cycleTime).SetEase(engine::Ease::InOutQuad);
        OnHalfCycle();
        co_await engine::Tweens::LocalMove(fingerTrs, {fingerBasePos.x, fingerBasePos.y, 0}, cycleTime)
            .SetEase(engine::Ease::InOutQuad);
        OnHalfCycle();
    }
}

void TutoFinger::OnHalfCycle() {
    if (isOnce) {
        FirePoint();
        isOnce = false;
    } else {
        isOnce = true;
    }
}

// Ripples follow isFirePoint as Init or the last PlayTouchFinger left it.
engine::Routine TutoFinger::PlayDragFinger(Vec2 startPos, Vec2 endPos) {
    ResetTweens();
    SetActive(true);
    fingerTrs->SetActive(true);
    fingerTrs->SetLocalPosition({0, 0, 0});
    target_ = endPos;
    // The hand glides in from 50 right and 50 below: for a start of (100, 200) it comes from (150,
    // 150).
    const Vec2 leadIn{startPos.x + 50, startPos.y - 50};
    for (;;) {
        SetLocalPosition({leadIn.x, leadIn.y, 0});
        co_await engine::Tweens::LocalMove(this, {startPos.x, startPos.y, 0}, 0.4f);
        FirePoint();
        // Not awaited, so that the ripple can fire at 0.9 s, just before the 1 s move ends. The
        // 0.5 s wait then leaves the hand at rest for about 0.4 s; a full pass takes 1.8 s.
        engine::Tweens::LocalMove(this, {endPos.x, endPos.y, 0}, 1.f).SetEase(engine::Ease::InOutCubic);
        co_await engine::Seconds{0.9f};
        FirePoint();
        co_await engine::Seconds{0.5f};
    }
}

void TutoFinger::StopTutoFinger() {
    ResetTweens();
    SetActive(false);
    if (fingerTrs) fingerTrs->SetActive(false);
}

void TutoFinger::ResetTweens() {
    // The loop is stopped before the tweens, so it can't start a new move after they are cleared.
    StopCo(tapCo_);
    tapCo_ = {};
    engine::Tweens::KillAll(this);
    if (fingerTrs) engine::Tweens::KillAll(fingerTrs, true);
    if (pointImage) engine::Tweens::CompleteAll(pointImage);
}

void TutoFinger::FirePoint() {
    if (!isFirePoint || !pointImage) return;
    ++rippleCount_;
    // An older ripple still fading would fight over the same scale and alpha.
    engine::Tweens::KillAll(pointImage);
    const Vec3 at = fingerTrs ? fingerTrs->LocalPosition() : Vec3{};
    pointImage->SetLocalPosition({at.x, at.y, 0});
    pointImage->SetLocalScale({1, 1, 1});
    pointImage->SetColor(engine::Color::White());
    pointImage->SetAlpha(1);
    // The ripple grows from 150 to 210 units and is gone after 0.4 s, well before the next one of
    // a tap at the default cycleTime or of a drag.
    engine::Tweens::Scale(pointImage, 1.4f, 0.4f);
    engine::Tweens::Fade(pointImage, 0.f, 0.4f);
}

void TutoFinger::Release() {
    KQObject::Release();
    ResetTweens();
    SetActive(false);
}

}  // namespace KQ::Tutorial
