#pragma once
// Marks where the lesson's piece goes: a light mask over the open cells and a dashed guide line
// around them, one sprite pair per drop of the lesson.
#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "ui/base/KQObject.h"

namespace KQ::Tutorial {

class BlockMasking : public KQ::Base::KQObject {
  public:
    explicit BlockMasking(std::string name = "BlockMasking");
    static std::unique_ptr<BlockMasking> Create();

    engine::Image* blockMaskImage = nullptr;
    engine::Image* guideLineImage = nullptr;
    /// One entry per drop; set by the lesson from its open cells. Layout units per sprite pixel
    /// (the sprites are drawn at the board's cell pitch in layout units).
    std::vector<engine::SpritePtr> blockShadowSprs;
    std::vector<engine::SpritePtr> guideLineSprs;

    /// Both images off.
    void Init() override;
    /// Shown at `spawnPos` (local) with the sprites of drop `idx`, each at its own size.
    void ShowBlockMask(engine::Vec2 spawnPos, int idx);
    void HideBlockMask();
    void Release() override;
    /// The drop shown, −1 when hidden.
    int ShownIndex() const { return shown_; }

  private:
    int shown_ = -1;
};

}  // namespace KQ::Tutorial
