#pragma once
// A boom block: when a clear reaches it, it explodes across that clear (its column when reached
// by a row, its row when reached by a column, both at a crossing).
#include <memory>

#include "engine/ParticleEmitter.h"
#include "logic/IShowingBlock.h"
#include "logic/OnBoardBlock.h"

namespace KQ::Logic {

class BoomBlock : public OnBoardBlock, public IShowingBlock {
  public:
    explicit BoomBlock(std::string name = "BoomBlock");
    /// Builds a fresh boom block of `size` layout units (the pool's template).
    static std::unique_ptr<OnBoardBlock> Create(engine::Vec2 size = {96, 96});

    /// Overlay that takes the block's colour.
    engine::Image* blockFade = nullptr;
    /// The boom symbol over the block.
    engine::Image* frontImage = nullptr;
    /// Flash shown while exploding.
    engine::Image* spawnEffectImage = nullptr;
    engine::ParticleEmitter* spawnGlowParticle = nullptr;
    engine::ParticleEmitter* spawnLandParticle = nullptr;
    engine::ParticleEmitter* spawnTwinkleParticle = nullptr;
    /// The logical clear made it go off (told by the board); a fresh block is unused.
    bool isUsed = false;
    /// The break animation has already taken it as a source.
    bool isAnimated = false;
    /// How the logical clear reached it; chooses the explosion effects.
    BoomDir _laserBoomDir = BoomDir::Width;

    void PreInit() override;
    void InitOnBoardBlock(int shapeID, engine::SpritePtr sprite, engine::Node* fallingParent) override;
    void ReleaseBlock() override;
    void ActivateBlock(bool isActivate, float changeTime, bool isShape) override;
    using OnBoardBlock::BreakBlock;
    /// Explodes (not forced) or simply falls (forced, a revive).
    engine::Routine BreakBlock(std::function<void()> Complete, float delay, bool isForced,
                               bool isRevive) override;

    /// Going off (Exploded) marks it used and keeps the way it went off for the effects.
    void ShowClearHit(const ClearResult::Cell& hit) override;
    void ShowWill() override {}
    void ShowDone() override;
};

}  // namespace KQ::Logic
