/*
 * Turns pointer drags into movement of a content node inside a clipping viewport. The pointer
 * handlers note where a drag began and place the content directly, with resistance past an edge.
 * OnUpdate measures the speed during the drag and, after release, either springs the content back
 * inside or lets it coast to rest. Both paths ask ClampOffset how far the content is from a legal
 * position. Change events go out from OnUpdate, so it has to run every frame.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"

namespace engine {

namespace {

// Shrinks an overshoot so it grows ever more slowly and stays below viewSize, keeping its sign.
// With viewSize 400, an overshoot of 100 gives k of about 0.121 and a result of about 48.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    const float k = 1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretching < 0 ? -1.f : 1.f);
}

// Critically damped spring towards target, the usual game-code smoothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float ex = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * ex;
    float out = target + (change + temp) * ex;
    // A step that would pass the target lands on it instead, and the velocity becomes 0 because
    // out equals target by then.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

// Content smaller than the view is first padded to the view's size, split by the pivot, so it
// rests at its pivot edge. Content 50..150 in a view 0..300 with pivot 1 becomes -150..150, and
// the result 150 lifts its upper edge to 300.
float AxisOffset(float cMin, float cMax, float vMin, float vMax, float pivot) {
    const float size = cMax - cMin, vsize = vMax - vMin;
    if (size < vsize) {
        const float excess = vsize - size;
        cMin -= excess * pivot;
        cMax += excess * (1 - pivot);
    }
    if (cMin > vMin) return vMin - cMin;
    if (cMax < vMax) return vMax - cMax;
    return 0;
}

// Gives 0 when the lower edges meet and 1 when the upper ones do: content -100..200 in a view
// 0..100 overflows by 200 and yields 0.5.
float AxisNormalized(float cMin, float cMax, float vMin, float vMax) {
    const float overflow = (cMax - cMin) - (vMax - vMin);
    if (overflow <= 0) return vMin > cMin ? 1.f : 0.f;
    return (vMin - cMin) / overflow;
}

}  // namespace

ScrollView::ScrollView(std::string name) : Image(std::move(name)) {
    SetColor(Color::Clear());  // catches the pointer; a background is the game's choice
    viewport_ = AddChild<Node>("Viewport");
    viewport_->StretchToParent();
    viewport_->SetClipsChildren(true);
    content_ = viewport_->AddChild<Node>("Content");
    content_->SetAnchors({0, 1}, {1, 1});
    // ClampOffset reads this pivot too: it keeps content that is smaller than the viewport at the
    // top left.
    content_->SetPivot({0, 1});
    content_->SetAnchoredPosition({0, 0});
    content_->SetSizeDelta({0, 0});

    auto& p = Pointer();
    p.down += [this](PointerEventData&) { StopMovement(); };
    p.beginDrag += [this](PointerEventData& e) {
        dragging_ = true;
        velocity_ = {};
        // Measured in the viewport's space, which stays put while the content moves under the
        // pointer.
        dragStartPointer_ = viewport_->InverseTransformPoint(e.position);
        dragStartContent_ = content_->AnchoredPosition();
    };
    p.drag += [this](PointerEventData& e) { OnDrag(e); };
    p.endDrag += [this](PointerEventData&) { dragging_ = false; };
    prevContentPos_ = content_->AnchoredPosition();
    SetUpdateEnabled(true);
}

ScrollView::Bounds ScrollView::ViewBounds() const {
    const RectF r = viewport_->LocalRect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
    const RectF r = content_->LocalRect();
    const Vec2 p = content_->LocalPosition().XY();
    const Vec3 s = content_->LocalScale();
    const Vec2 a{p.x + r.x * s.x, p.y + r.y * s.y};
    const Vec2 b{p.x + (r.x + r.width) * s.x, p.y + (r.y + r.height) * s.y};
    // Reordering the corners keeps min below max when a scale is negative.
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

Vec2 ScrollView::ContentOverflow() const {
    const Bounds c = ContentBounds(), v = ViewBounds();
    return {(c.max.x - c.min.x) - (v.max.x - v.min.x), (c.max.y - c.min.y) - (v.max.y - v.min.y)};
}

// Tests a candidate position by shifting the current bounds, without moving the node. A locked
// axis reports 0.
Vec2 ScrollView::ClampOffset(Vec2 pos) const {
    Bounds c = ContentBounds();
    const Vec2 shift = pos - content_->AnchoredPosition();
    c.min += shift;
    c.max += shift;
    const Bounds v = ViewBounds();
    const Vec2 pv = content_->Pivot();
    Vec2 off{};
    if (horizontal) off.x = AxisOffset(c.min.x, c.max.x, v.min.x, v.max.x, pv.x);
    if (vertical) off.y = AxisOffset(c.min.y, c.max.y, v.min.y, v.max.y, pv.y);
    return off;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    if (!dragging_) return;
    const Vec2 pointer = viewport_->InverseTransformPoint(e.position);
    const Vec2 delta = pointer - dragStartPointer_;
    // Starts from the position at drag begin, not the current one, so the edge resistance is
    // applied once to the raw overshoot and does not build up from event to event.
    Vec2 pos = content_->AnchoredPosition();
    if (horizontal) pos.x = dragStartContent_.x + delta.x;
    if (vertical) pos.y = dragStartContent_.y + delta.y;
    const Vec2 off = ClampOffset(pos);
    const Bounds v = ViewBounds();
    if (off.x != 0) pos.x += off.x - RubberDelta(off.x, v.max.x - v.min.x);
    if (off.y != 0) pos.y += off.y - RubberDelta(off.y, v.max.y - v.min.y);
    content_->SetAnchoredPosition(pos);
}

Vec2 ScrollView::NormalizedPosition() const {
    const Bounds c = ContentBounds(), v = ViewBounds();
    return {AxisNormalized(c.min.x, c.max.x, v.min.x, v.max.x),
            AxisNormalized(c.min.y, c.max.y, v.min.y, v.max.y)};
}

// Finds where the content's lower edge must lie and shifts by the difference; an axis without
// overflow stays where it is. The next OnUpdate reports the move.
void ScrollView::SetNormalizedPosition(Vec2 p) {
    const Bounds c = ContentBounds(), v = ViewBounds();
    Vec2 pos = content_->AnchoredPosition();
    const Vec2 overflow = ContentOverflow();
    if (overflow.x > 0) pos.x += (v.min.x - Clamp01(p.x) * overflow.x) - c.min.x;
    if (overflow.y > 0) pos.y += (v.min.y - Clamp01(p.y) * overflow.y) - c.min.y;
    content_->SetAnchoredPosition(pos);
}

void ScrollView::OnUpdate(float dt) {
    if (dt <= 0) return;
    Vec2 pos = content_->AnchoredPosition();
    const Vec2 off = ClampOffset(pos);
    if (!dragging_ && (off.x != 0 || off.y != 0 || velocity_.x != 0 || velocity_.y != 0)) {
        const bool axes[2] = {horizontal, vertical};
        float* p[2] = {&pos.x, &pos.y};
        float* vel[2] = {&velocity_.x, &velocity_.y};
        const float offs[2] = {off.x, off.y};
        for (int i = 0; i < 2; ++i) {
            if (!axes[i]) {
                *vel[i] = 0;
                continue;
            }
            // Outside the bounds the spring takes over from coasting and inherits its velocity, so
            // a fling past the edge turns back smoothly.
            if (offs[i] != 0) {
                float v = *vel[i];
                *p[i] = SmoothDamp(*p[i], *p[i] + offs[i], v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                *vel[i] = v;
            } else if (inertia) {
                *vel[i] *= std::pow(decelerationRate, dt);
                // The decay does not depend on frame rate: two half-second steps keep about 0.367
                // each, 0.135 together. Speeds under 1 unit per second count as rest, since decay
                // alone would take very long to reach 0.
                if (std::fabs(*vel[i]) < 1) *vel[i] = 0;
                *p[i] += *vel[i] * dt;
            } else {
                *vel[i] = 0;
            }
        }
        content_->SetAnchoredPosition(pos);
    }
    const Vec2 now = content_->AnchoredPosition();
    if (dragging_ && inertia) {
        const Vec2 v = (now - prevContentPos_) / dt;
        // Blends towards the measured speed, by about a sixth per frame at 60 fps, so holding
        // still before release lets the fling die away. It needs the previous position, which is
        // overwritten below.
        velocity_ = Lerp(velocity_, v, std::min(1.f, dt * 10));
    }
    if (!(now == prevContentPos_)) {
        // Stored before the event, so a handler that moves the content again is reported on the
        // next update.
        prevContentPos_ = now;
        onValueChanged(NormalizedPosition());
    }
}

}  // namespace engine
