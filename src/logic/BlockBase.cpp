/*
 * Holds what block views share: reset, colour access and the skin lookup. Colour calls go to
 * blockBG, which stays null until something assigns it; until then reads give white and writes are
 * dropped.
 */
#include "logic/BlockBase.h"

#include "engine/Tween.h"
#include "services/skin/SkinManager.h"

namespace KQ::Logic {

BlockBase::BlockBase(std::string name) : KQ::Base::KQObject(std::move(name)) {
    rectTrs = this;
}

void BlockBase::InitBlock(engine::Color color) {
    SetLocalScale({1, 1, 1});
    SetBlockColor(color);
}

engine::Color BlockBase::GetBlockColor() const {
    return blockBG ? blockBG->GetColor() : engine::Color::White();
}

void BlockBase::SetBlockColor(engine::Color color) {
    if (blockBG) blockBG->SetColor(color);
}

// Also gives null while no SkinManager instance exists.
engine::SpritePtr BlockBase::GetSkinSprite(OnBlockType type, int shapeID) {
    auto* skins = KQ::SkinManager::Instance();
    return skins ? skins->GetBlockSkin(type, shapeID) : nullptr;
}

}  // namespace KQ::Logic
