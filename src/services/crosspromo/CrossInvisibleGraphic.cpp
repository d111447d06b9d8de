/*
 * Keeps the button's tap handling but draws with an empty body, so the area works unseen.
 */
#include "services/crosspromo/CrossInvisibleGraphic.h"

namespace NewCrossPromotion {

CrossInvisibleGraphic::CrossInvisibleGraphic(std::string name) : engine::Button(std::move(name)) {
    SetRaycastTarget(true);
}

void CrossInvisibleGraphic::Draw(engine::DrawList&, const engine::Affine2D&, float) const {}

}  // namespace NewCrossPromotion
