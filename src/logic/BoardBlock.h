#pragma once
// A background cell of the board. Shows the shadow of a block about to be placed and may be
// locked (only the tutorial locks cells).
#include <memory>

#include "logic/BlockBase.h"

namespace KQ::Logic {

class BoardBlock : public BlockBase {
  public:
    explicit BoardBlock(std::string name = "BoardBlock");

    /// Builds a fresh background cell of `size` layout units (the board's cell template).
    static std::unique_ptr<BoardBlock> Create(engine::Vec2 size = {96, 96});

    /// Shows the preview of a block about to be placed.
    engine::Image* shadowImage = nullptr;
    engine::Color grayColor = engine::Color::Hex(0x3a3a4a);
    /// A locked cell refuses shapes.
    bool isLocked = false;

    /// Only clears isLocked: the cell keeps the colour of its template.
    void InitBlock(engine::Color color) override;

    void EnableShadow(engine::SpritePtr sprite);
    void DisableShadow();
    /// Stops the image's tweens.
    void ActivateBlock(bool isActivate, float time);
};

}  // namespace KQ::Logic
