#pragma once
// A clipped viewport over a larger content node, dragged by the pointer with inertia and an
// elastic edge. The content is a child of the viewport; its top-left (vertical lists) starts at
// the viewport's top-left.
#include "engine/Event.h"
#include "engine/Image.h"

namespace engine {

class ScrollView : public Image {
  public:
    explicit ScrollView(std::string name = "ScrollView");

    Node* Viewport() const { return viewport_; }
    Node* Content() const { return content_; }
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    /// Share of the velocity kept after one second of coasting.
    float decelerationRate = 0.135f;
    /// Seconds the elastic edge takes to settle.
    float elasticity = 0.1f;

    /// 0..1 on each axis; y = 1 is the top of the content, x = 0 the left.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    Vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Event<Vec2> onValueChanged;

    void OnUpdate(float dt) override;

  private:
    struct Bounds {
        Vec2 min, max;
    };
    /// Content and viewport rectangles in the viewport's space.
    Bounds ContentBounds() const;
    Bounds ViewBounds() const;
    /// Content size minus viewport size, per axis.
    Vec2 ContentOverflow() const;
    /// How far the content (at anchored position `pos`) must move to sit inside the viewport.
    Vec2 ClampOffset(Vec2 pos) const;
    void OnDrag(const PointerEventData& e);

    Node* viewport_;
    Node* content_;
    bool dragging_ = false;
    Vec2 velocity_{};
    Vec2 dragStartContent_{};
    Vec2 dragStartPointer_{};
    Vec2 prevContentPos_{};
};

}  // namespace engine
