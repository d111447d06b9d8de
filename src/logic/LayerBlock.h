#pragma once
// The view of a block with one protective layer: the first clear that reaches it strips the layer
// and leaves a plain block; a second clear removes it. The layer count itself is the board's
// (BoardState); the block shows what the board tells it.
#include <memory>

#include "engine/ParticleEmitter.h"
#include "logic/OnBoardBlock.h"

namespace KQ::Logic {

class LayerBlock : public OnBoardBlock {
  public:
    explicit LayerBlock(std::string name = "LayerBlock");
    /// Builds a fresh layer block of `size` layout units (the pool's template).
    static std::unique_ptr<OnBoardBlock> Create(engine::Vec2 size = {96, 96});

    /// The layer drawn over the block.
    engine::Image* frontImage = nullptr;
    /// The layer's backing.
    engine::Image* backImage = nullptr;
    /// Layers above the block itself as the layout draws it (the board's rules give a layer block
    /// one layer).
    int blockingCnt = 1;
    engine::ParticleEmitter* particle = nullptr;
    /// Layers left, as the board last told it.
    int currBlockingCnt = 1;
    /// The current clear stripped the layer; its animation is still due.
    bool isLayer2Ani = false;
    /// The current clear destroyed the block.
    bool isDestoryAni = false;
    /// The animation of the current clear's line pass has dealt with the block.
    bool isFirstBreaked = false;

    void InitOnBoardBlock(int shapeID, engine::SpritePtr sprite, engine::Node* fallingParent) override;
    void ActivateBlock(bool isActivate, float changeTime, bool isShape) override;
    void ReleaseBlock() override;
    void InitBeforeCheck() override;
    using OnBoardBlock::BreakBlock;
    engine::Routine BreakBlock(std::function<void()> Complete, float delay, bool isForced,
                               bool isRevive) override;

    /// Stripped: its layer animation is due; removed: its fall is.
    void ShowClearHit(const ClearResult::Cell& hit) override;
    /// Asked by the break animation; true means the block is dealt with and must not be broken.
    bool BreakLayerBlock(bool isFirstBreak);
    /// The layer removal as the player sees it.
    engine::Routine AnimBreakBlock();
    /// The stripped look at once, when its animation has not shown it: adopts what it shows and
    /// hides the layer images.
    void ApplyStrippedLook() override;

  private:
    engine::CoHandle layerAniCo_;
};

}  // namespace KQ::Logic
