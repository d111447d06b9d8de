/*
 * Keeps a node centred in the window and scaled from a reference layout size. Refresh derives
 * scale, size and position from the screen at construction, on a match change and on each update,
 * so other changes to them do not last.
 */
#include "engine/Canvas.h"

#include <cmath>

#include "engine/Screen.h"

namespace engine {

Canvas::Canvas(std::string name, Vec2 reference, float matchWidthOrHeight)
    : Node(std::move(name)), reference_(reference), match_(Clamp01(matchWidthOrHeight)) {
    SetAnchor({0.5f, 0.5f});
    SetPivot({0.5f, 0.5f});
    SetUpdateEnabled(true);
    Refresh();
}

void Canvas::SetMatch(float matchWidthOrHeight) {
    match_ = Clamp01(matchWidthOrHeight);
    Refresh();
}

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    // A zero size would give an infinite logarithm, so the scale falls back to 1.
    if (w <= 0 || h <= 0 || reference_.x <= 0 || reference_.y <= 0) return 1;
    // Blending logarithms combines the ratios geometrically: 2 and 0.5 at match 0.5 give 1, where
    // a linear blend would give 1.25.
    return std::exp2(Lerp(std::log2(w / reference_.x), std::log2(h / reference_.y), match_));
}

void Canvas::Refresh() {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float s = ScaleFactor();
    SetLocalScale({s, s, 1});
    SetLocalRotationZ(0);
    SetSizeDelta({w / s, h / s});
    SetPosition({w * 0.5f, h * 0.5f, LocalPosition().z});
}

Vec2 Canvas::ReferenceTopLeftToWorld(Vec2 p) const {
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    const float s = ScaleFactor();
    // With a 1080 × 1920 reference in a 540 × 960 window s is 0.5, and script point (0, 0) becomes
    // (0, 960), the top-left corner.
    return {w * 0.5f + (p.x - reference_.x * 0.5f) * s, h * 0.5f + (reference_.y * 0.5f - p.y) * s};
}

void Canvas::OnUpdate(float) {
    Refresh();
}

}  // namespace engine
