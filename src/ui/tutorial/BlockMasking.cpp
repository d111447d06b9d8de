/*
 * Shows a mask and a guide line at one point, both picked by the same drop index from two sprite
 * lists that the owner fills. Init, ShowBlockMask and HideBlockMask switch the two images together
 * and keep shown_ in step. They use the image pointers unchecked, so the object has to come from
 * Create.
 */
#include "ui/tutorial/BlockMasking.h"

#include "engine/Log.h"

namespace KQ::Tutorial {

BlockMasking::BlockMasking(std::string name) : KQObject(std::move(name)) {}

std::unique_ptr<BlockMasking> BlockMasking::Create() {
    auto mask = std::make_unique<BlockMasking>();
    mask->blockMaskImage = mask->AddChild<engine::Image>("BlockMask");
    mask->blockMaskImage->SetRaycastTarget(false);
    mask->guideLineImage = mask->AddChild<engine::Image>("GuideLine");
    mask->guideLineImage->SetRaycastTarget(false);
    return mask;
}

void BlockMasking::Init() {
    KQObject::Init();
    blockMaskImage->SetActive(false);
    guideLineImage->SetActive(false);
    shown_ = -1;
}

void BlockMasking::ShowBlockMask(engine::Vec2 spawnPos, int idx) {
    // Both lists have to reach idx: with 3 shadows and 2 guide lines, idx 2 is refused. A refused
    // call leaves the earlier picture and shown_ as they were.
    if (idx < 0 || idx >= static_cast<int>(blockShadowSprs.size()) ||
        idx >= static_cast<int>(guideLineSprs.size())) {
        engine::Log::Error("BlockMasking: no sprites for drop " + std::to_string(idx));
        return;
    }
    SetActive(true);
    blockMaskImage->SetActive(true);
    guideLineImage->SetActive(true);
    blockMaskImage->SetSprite(blockShadowSprs[static_cast<size_t>(idx)]);
    guideLineImage->SetSprite(guideLineSprs[static_cast<size_t>(idx)]);
    // The native size comes from the sprite, so this has to follow SetSprite.
    blockMaskImage->SetNativeSize();
    guideLineImage->SetNativeSize();
    blockMaskImage->SetLocalPosition({spawnPos.x, spawnPos.y, 0});
    guideLineImage->SetLocalPosition({spawnPos.x, spawnPos.y, 0});
    shown_ = idx;
}

void BlockMasking::HideBlockMask() {
    blockMaskImage->SetActive(false);
    guideLineImage->SetActive(false);
    SetActive(false);
    shown_ = -1;
}

void BlockMasking::Release() {
    KQObject::Release();
    SetActive(false);
    shown_ = -1;
}

}  // namespace KQ::Tutorial
