#pragma once
// Base of every block view: a background cell of the board or a block that lies on the board or
// sits in a shape. The block node is its own rectangle; its main image is a child.
#include <memory>

#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "types/OnBlockType.h"
#include "ui/base/KQObject.h"

namespace KQ::Logic {

class BlockBase : public KQ::Base::KQObject {
  public:
    explicit BlockBase(std::string name = "Block");
    ~BlockBase() override = default;

    /// Its rectangle (the block node itself).
    engine::Node* rectTrs = nullptr;
    OnBlockType blockType = OnBlockType::None;
    /// Its main image.
    engine::Image* blockBG = nullptr;

    /// Scale 1 and the given colour on the main image.
    virtual void InitBlock(engine::Color color);
    /// Does nothing here.
    virtual void ReleaseBlock() {}

    engine::Color GetBlockColor() const;
    void SetBlockColor(engine::Color color);

    /// The skin's picture of a block kind for a shape id; none when the skins have none.
    static engine::SpritePtr GetSkinSprite(OnBlockType type, int shapeID);
};

}  // namespace KQ::Logic
