/*
 * Gives blocks their shared look and motion: set-up, dimming, temporary colours, the move onto the
 * board and the fall off it. shapeID and oriSprite are the block's own colour, while tempShapeId
 * and the sprite in blockBG are what it shows now; SetSprite changes only the second pair and
 * SetDefaultSprite goes back to the first. Parts such as blockBg2 and blockAni are optional and
 * tested before use. ReleaseBlock stops the endless idle loop that InitOnBoardBlock starts.
 */
#include "logic/OnBoardBlock.h"

#include "engine/Random.h"
#include "engine/Tween.h"

namespace KQ::Logic {

OnBoardBlock::OnBoardBlock(std::string name) : BlockBase(std::move(name)) {}

void OnBoardBlock::ReleaseBlock() {
    StopIdleEffect();
    if (blockBg2) engine::Tweens::KillAll(blockBg2);
}

void OnBoardBlock::InitOnBoardBlock(int newShapeID, engine::SpritePtr sprite, engine::Node* fallingParent) {
    InitBlock(engine::Color::White());
    shapeID = newShapeID;
    tempShapeId = newShapeID;
    oriSprite = std::move(sprite);
    _fallingParent = fallingParent;
    if (blockBg2) {
        blockBg2->SetAlpha(1);
        blockBg2->SetSprite(oriSprite);
        blockBg2->SetLocalRotationZ(0);
        blockBg2->SetActive(true);
    }
    if (blockAni) {
        blockAni->SetActive(true);
        // Ends the loop of an earlier use, so that two loops never drive the same animation.
        StopIdleEffect();
        blockIdleEffectCo = StartCo(IdleEffectRoutine(), "IdleEffectRoutine");
    }
    // Needs oriSprite to be set already, because activating puts that sprite into blockBG.
    ActivateBlock(true, 0, false);
}

void OnBoardBlock::ActivateBlock(bool isActivate, float changeTime, bool /*isShape*/) {
    if (!blockBG) return;
    engine::Tweens::KillAll(blockBG);
    if (isActivate) {
        if (changeTime > 0)
            engine::Tweens::Fade(blockBG, 1, changeTime);
        else
            blockBG->SetAlpha(1);
        // Activating also drops any temporary colour set through SetSprite.
        SetDefaultSprite();
        return;
    }
    if (blockBg2) {
        blockBg2->SetActive(false);
        // StartRotate turns only blockBg2, so blockBG takes over its angle when that image is
        // hidden.
        blockBG->SetLocalRotationZ(blockBg2->LocalRotationZ());
    }
    if (changeTime > 0)
        engine::Tweens::Fade(blockBG, 0.5f, 0.9f * changeTime);
    else
        blockBG->SetAlpha(0.5f);
}

void OnBoardBlock::SetSprite(engine::SpritePtr sprite, int spriteShapeId) {
    if (!blockBG) return;
    // The shape id is remembered even when the picture is the same one (two shapes may share a
    // colour), so a block always knows whose colour it shows.
    tempShapeId = spriteShapeId;
    if (blockBG->GetSprite() == sprite) return;
    blockBG->SetSprite(sprite);
    if (blockBg2) blockBg2->SetSprite(sprite);
}

void OnBoardBlock::SetDefaultSprite() {
    tempShapeId = shapeID;
    if (blockBG) blockBG->SetSprite(oriSprite);
    if (blockBg2) blockBg2->SetSprite(oriSprite);
}

void OnBoardBlock::StopIdleEffect() {
    StopCo(blockIdleEffectCo);
}

void OnBoardBlock::AttachBoard(engine::Node* parent, engine::Vec3 position) {
    // A move still running would compete with the short slide to the cell.
    engine::Tweens::KillAll(this);
    SetParent(parent, true);
    engine::Tweens::LocalMove(this, position, 0.05f);
    SetLocalScale({1, 1, 1});
}

engine::Routine OnBoardBlock::IdleEffectRoutine() {
    // The random first wait keeps blocks created together from playing in step.
    co_await engine::Seconds{engine::Random::VisualRange(1.f, 3.f)};
    while (true) {
        if (blockAni) blockAni->Play("IdleEffect");
        co_await engine::Seconds{static_cast<float>(engine::Random::VisualRange(2, 10))};
    }
}

// The sideways drift and the turn run unawaited beside the awaited rise and fall, so Complete is
// called when the fall ends, about 0.9 to 1.3 s after the delay. It is not called if the coroutine
// is stopped earlier.
engine::Routine OnBoardBlock::BreakBlock(std::function<void()> Complete, float delay, bool /*isForced*/,
                                         bool isRevive) {
    if (delay > 0) co_await engine::Seconds{delay};
    // a revive throws its blocks wider and turns them the other way as well
    const float spread = isRevive ? 350.f : 150.f;
    const float lowestTurn = isRevive ? -600.f : 440.f;
    // Comes before the position is read, since all the moves below are local to the new parent.
    if (_fallingParent) SetParent(_fallingParent, true);
    const engine::Vec3 at = LocalPosition();
    engine::Tweens::LocalMoveX(this, engine::Random::VisualRange(at.x - spread, at.x + spread),
                               isRevive ? 1.2f : 0.5f)
        .SetEase(engine::Ease::Linear);
    engine::Tweens::RotateZ(this, engine::Random::VisualRange(lowestTurn, 600.f),
                            engine::Random::VisualRange(0.7f, 1.2f), engine::RotateMode::FastBeyond360)
        .SetRelative();
    const float lift = engine::Random::VisualRange(275.f, 300.f);
    co_await engine::Tweens::LocalMoveY(this, at.y + lift, engine::Random::VisualRange(0.3f, 0.45f))
        .SetEase(engine::Ease::OutQuad);
    // Measured from the top of the rise: after a lift of 300 the block ends 1620 below its
    // starting height.
    co_await engine::Tweens::LocalMoveY(this, LocalPosition().y - 1920.f,
                                        engine::Random::VisualRange(0.6f, 0.85f))
        .SetEase(engine::Ease::InQuad);
    if (Complete) Complete();
}

engine::CoHandle OnBoardBlock::BreakBlock(std::function<void()> Complete, float delay, bool isForced) {
    // The four-argument routine is virtual, so a LayerBlock started here hides its layer images
    // first.
    return StartCo(BreakBlock(std::move(Complete), delay, isForced, false), "BreakBlock");
}

void OnBoardBlock::StartRotate() {
    if (!blockBg2) return;
    engine::Tweens::KillAll(blockBg2);
    blockBg2->SetAlpha(0);
    // The quarter turn happens at once while the image is invisible; the player sees only the
    // fade-in.
    blockBg2->SetRotationZ(blockBg2->RotationZ() + 90);
    engine::Tweens::Fade(blockBg2, 1, 0.3f);
}

engine::SpritePtr OnBoardBlock::CurrentSprite() const {
    return blockBG ? blockBG->GetSprite() : nullptr;
}

}  // namespace KQ::Logic
