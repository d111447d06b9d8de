/*
 * Draws the source's gradient at each PreInit call, keeps the sprite and hands it to the target
 * image.
 */
#include "services/skin/RuntimeGradient.h"

namespace KQ {

void RuntimeGradient::PreInit() {
    KQ::Base::KQObject::PreInit();
    engine::Image* target = image ? image : dynamic_cast<engine::Image*>(Parent());
    if (!target || !source) return;
    texture_ = source->GenerateTexture();
    target->SetSprite(texture_);
}

}  // namespace KQ
