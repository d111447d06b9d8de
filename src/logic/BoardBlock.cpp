/*
 * Builds a background cell with its two child images and switches the shadow image on and off.
 * Only Create adds the images; a cell constructed directly has both pointers null, hence the
 * checks in the methods.
 */
#include "logic/BoardBlock.h"

#include "engine/Tween.h"

namespace KQ::Logic {

BoardBlock::BoardBlock(std::string name) : BlockBase(std::move(name)) {}

std::unique_ptr<BoardBlock> BoardBlock::Create(engine::Vec2 size) {
    auto cell = std::make_unique<BoardBlock>();
    cell->SetSizeDelta(size);
    cell->blockBG = cell->AddChild<engine::Image>("BlockBG");
    cell->blockBG->SetSizeDelta(size);
    cell->blockBG->SetColor(cell->grayColor);
    cell->blockBG->SetRaycastTarget(false);
    cell->shadowImage = cell->AddChild<engine::Image>("ShadowImage");
    cell->shadowImage->SetSizeDelta(size);
    cell->shadowImage->SetAlpha(0.5f);
    cell->shadowImage->SetRaycastTarget(false);
    cell->shadowImage->SetActive(false);
    return cell;
}

// Does not call the base version, so the scale stays as it is too.
void BoardBlock::InitBlock(engine::Color /*color*/) {
    isLocked = false;
}

void BoardBlock::EnableShadow(engine::SpritePtr sprite) {
    if (!shadowImage) return;
    shadowImage->SetSprite(std::move(sprite));
    shadowImage->SetActive(true);
}

// Hides the image but keeps its sprite; EnableShadow replaces that on the next preview.
void BoardBlock::DisableShadow() {
    if (shadowImage) shadowImage->SetActive(false);
}

// Both arguments are ignored, so activating and deactivating do the same.
void BoardBlock::ActivateBlock(bool /*isActivate*/, float /*time*/) {
    if (blockBG) engine::Tweens::KillAll(blockBG);
}

}  // namespace KQ::Logic
