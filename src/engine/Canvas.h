#pragma once
// A root for a layer of UI laid out on a reference canvas (1080 × 1920 for this game) and scaled
// to the window: the scale is 2^lerp(log2(W / refW), log2(H / refH), match); the canvas sits in
// the middle of the window and its rectangle is the window size divided by the scale.
#include "engine/Node.h"

namespace engine {

class Canvas : public Node {
  public:
    explicit Canvas(std::string name = "Canvas", Vec2 reference = {1080, 1920}, float matchWidthOrHeight = 0);

    Vec2 Reference() const { return reference_; }
    float Match() const { return match_; }
    void SetMatch(float matchWidthOrHeight);
    float ScaleFactor() const;
    /// Re-reads the window size; called every frame.
    void Refresh();
    /// Converts a point of the reference canvas given with the origin at the top-left and
    /// y down (script coordinates) into window pixels, the reference canvas centred.
    Vec2 ReferenceTopLeftToWorld(Vec2 p) const;

    void OnUpdate(float dt) override;

  private:
    Vec2 reference_;
    float match_;
};

}  // namespace engine
