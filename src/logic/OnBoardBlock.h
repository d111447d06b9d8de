#pragma once
// A block that lies on the board or sits in a shape. Blocks belong to the block pool; the board
// or a shape only holds them while they are in use.
#include <functional>
#include <memory>

#include "engine/AnimationPlayer.h"
#include "engine/Routine.h"
#include "logic/BlockBase.h"
#include "logic/ClearResult.h"

namespace KQ::Logic {

class OnBoardBlock : public BlockBase {
  public:
    explicit OnBoardBlock(std::string name = "OnBoardBlock");

    int shapeID = 0;
    /// Optional idle animation player (state "IdleEffect").
    engine::AnimationPlayer* blockAni = nullptr;
    engine::CoHandle blockIdleEffectCo;
    /// Its own sprite.
    engine::SpritePtr oriSprite;
    /// The shape id whose sprite it currently shows.
    int tempShapeId = 0;
    /// Optional second image that keeps its orientation on screen when the shape turns.
    engine::Image* blockBg2 = nullptr;
    /// Where it falls into when broken.
    engine::Node* _fallingParent = nullptr;

    /// Stops the idle effect and what still moves its images.
    void ReleaseBlock() override;

    virtual void InitOnBoardBlock(int shapeID, engine::SpritePtr sprite, engine::Node* fallingParent);
    /// Active: full alpha and its own sprite over changeTime; inactive: greyed to alpha 0.5.
    virtual void ActivateBlock(bool isActivate, float changeTime, bool isShape);
    /// Shows `sprite` on both images (when not already shown) and remembers its shape id.
    virtual void SetSprite(engine::SpritePtr sprite, int spriteShapeId);
    /// Called on every block before a clear; nothing here.
    virtual void InitBeforeCheck() {}
    /// Shows one change the logical clear made to the block's cell (the board tells it in the
    /// order of the clear; a block may hear twice). Nothing here.
    virtual void ShowClearHit(const ClearResult::Cell& /*hit*/) {}
    /// Takes the look of a block the clear stripped, which stays on the board. Nothing here.
    virtual void ApplyStrippedLook() {}
    /// The break of the block, ending with Complete: after `delay` it leaves the board for its
    /// falling parent, drifts sideways, turns, jumps up and drops out of sight (wider and turning
    /// either way for a revive).
    virtual engine::Routine BreakBlock(std::function<void()> Complete, float delay, bool isForced,
                                       bool isRevive);

    /// Starts the break routine on this block.
    engine::CoHandle BreakBlock(std::function<void()> Complete, float delay = 0, bool isForced = false);

    void SetDefaultSprite();
    void StopIdleEffect();
    /// Puts the block under `parent` and slides it to the local `position` over 0.05 s.
    void AttachBoard(engine::Node* parent, engine::Vec3 position);
    engine::Routine IdleEffectRoutine();
    /// Keeps the second image's orientation on screen while the shape turns by -90 degrees.
    void StartRotate();

    /// The sprite the main image shows now.
    engine::SpritePtr CurrentSprite() const;
};

}  // namespace KQ::Logic
