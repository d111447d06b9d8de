/*
 * Sets up a block with a single background picture; all its behaviour, from placing and dimming to
 * falling off, comes from OnBoardBlock.
 */
#include "logic/NormalBlock.h"

namespace KQ::Logic {

NormalBlock::NormalBlock(std::string name) : OnBoardBlock(std::move(name)) {
    blockType = OnBlockType::NormalBlock;
}

std::unique_ptr<OnBoardBlock> NormalBlock::Create(engine::Vec2 size) {
    auto block = std::make_unique<NormalBlock>();
    block->SetSizeDelta(size);
    block->blockBG = block->AddChild<engine::Image>("BlockBG");
    block->blockBG->SetSizeDelta(size);
    block->blockBG->SetRaycastTarget(false);
    return block;
}

}  // namespace KQ::Logic
