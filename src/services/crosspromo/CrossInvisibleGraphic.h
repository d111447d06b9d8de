#pragma once
// A tap area that draws nothing: laid over a promotion (its picture, its video), it takes the
// taps for it while the art below stays as it is.
#include "engine/Button.h"

namespace NewCrossPromotion {

class CrossInvisibleGraphic : public engine::Button {
  public:
    explicit CrossInvisibleGraphic(std::string name = "CrossInvisibleGraphic");
    /// Nothing to draw.
    void Draw(engine::DrawList& list, const engine::Affine2D& world, float alpha) const override;
};

}  // namespace NewCrossPromotion
