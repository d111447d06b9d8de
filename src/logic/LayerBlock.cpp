/*
 * Adds a protective layer, drawn by two extra images, to the common block behaviour. ShowClearHit
 * only records what a clear did to the block; BreakLayerBlock later uses that record to decide
 * whether the layer animation plays or the caller must break the block. ApplyStrippedLook gives
 * the same end state without the animation. InitBeforeCheck has to wipe the flags before the next
 * clear is recorded.
 */
#include "logic/LayerBlock.h"

#include "engine/Tween.h"
#include "services/effects/EffectManager.h"
#include "services/sound/SoundManager.h"

namespace KQ::Logic {

LayerBlock::LayerBlock(std::string name) : OnBoardBlock(std::move(name)) {
    blockType = OnBlockType::LayerBlock2;
}

std::unique_ptr<OnBoardBlock> LayerBlock::Create(engine::Vec2 size) {
    auto block = std::make_unique<LayerBlock>();
    block->SetSizeDelta(size);
    block->blockBG = block->AddChild<engine::Image>("BlockBG");
    block->blockBG->SetSizeDelta(size);
    block->blockBG->SetRaycastTarget(false);
    block->backImage = block->AddChild<engine::Image>("BackImage");
    block->backImage->SetSizeDelta(size);
    block->backImage->SetRaycastTarget(false);
    block->frontImage = block->AddChild<engine::Image>("FrontImage");
    block->frontImage->SetSizeDelta({102, 102});
    block->frontImage->SetRaycastTarget(false);
    block->particle = block->AddChild<engine::ParticleEmitter>("Particle");
    return block;
}

void LayerBlock::InitOnBoardBlock(int newShapeID, engine::SpritePtr sprite, engine::Node* fallingParent) {
    // The base call ends in the virtual ActivateBlock, so this class's override has already reset
    // the alpha of both layer images.
    OnBoardBlock::InitOnBoardBlock(newShapeID, std::move(sprite), fallingParent);
    if (frontImage) {
        frontImage->SetSprite(GetSkinSprite(OnBlockType::LayerBlock2, newShapeID));
        frontImage->SetSizeDelta({102, 102});
        frontImage->SetActive(true);
        // AnimBreakBlock leaves the front image faded out, so a reused block needs its full colour
        // back.
        frontImage->SetColor(engine::Color::White());
    }
    if (backImage) backImage->SetActive(true);
    currBlockingCnt = blockingCnt;
}

void LayerBlock::ActivateBlock(bool isActivate, float changeTime, bool isShape) {
    OnBoardBlock::ActivateBlock(isActivate, changeTime, isShape);
    // The layer dims further than the block picture, to 0.2 against 0.5, and in half the time: a
    // changeTime of 0.4 fades it in 0.2 s.
    const float alpha = isActivate ? 1.f : 0.2f;
    for (auto* img : {frontImage, backImage}) {
        if (!img) continue;
        engine::Tweens::KillAll(img);
        if (changeTime > 0)
            engine::Tweens::Fade(img, alpha, changeTime / 2);
        else
            img->SetAlpha(alpha);
    }
}

void LayerBlock::ReleaseBlock() {
    OnBoardBlock::ReleaseBlock();
    // A layer animation left running would hide the front image of a block that is already in use
    // again.
    StopCo(layerAniCo_);
    for (auto* img : {frontImage, backImage})
        if (img) engine::Tweens::KillAll(img);
    if (frontImage) frontImage->SetLocalScale({1, 1, 1});
}

void LayerBlock::InitBeforeCheck() {
    isLayer2Ani = false;
    isDestoryAni = false;
    isFirstBreaked = false;
}

engine::Routine LayerBlock::BreakBlock(std::function<void()> Complete, float delay, bool isForced,
                                       bool isRevive) {
    if (frontImage) frontImage->SetActive(false);
    if (backImage) backImage->SetActive(false);
    co_await OnBoardBlock::BreakBlock(std::move(Complete), delay, isForced, isRevive);
}

void LayerBlock::ShowClearHit(const ClearResult::Cell& hit) {
    if (hit.change == ClearResult::Change::Stripped) {
        isLayer2Ani = true;
        // One layer before the hit gives 0 left, which means a plain block and not a removed one.
        currBlockingCnt = hit.was.layers - 1;
    } else {
        isDestoryAni = true;
        currBlockingCnt = 0;
    }
}

// In the line pass the first call decides and repeated calls return true, so crossing waves cannot
// break a block twice. A destroyed block returns false on that first call, an untouched one true.
// Outside the line pass, a block with no pending layer animation returns false and gets broken.
bool LayerBlock::BreakLayerBlock(bool isFirstBreak) {
    if (isFirstBreak) {
        if (isFirstBreaked) return true;
        isFirstBreaked = true;
        if (!isLayer2Ani) return !isDestoryAni;
    } else if (!isLayer2Ani) {
        return false;
    }
    StopCo(layerAniCo_);
    layerAniCo_ = StartCo(AnimBreakBlock(), "AnimBreakBlock");
    // With the flag consumed, ApplyStrippedLook does nothing and a later boom pass can break the
    // now plain block.
    isLayer2Ani = false;
    return true;
}

engine::Routine LayerBlock::AnimBreakBlock() {
    // Finishes the block's own tweens before its position is read for the effects.
    engine::Tweens::CompleteAll(this);
    // The picture on show may come from SetSprite, which leaves shapeID and oriSprite alone.
    // Adopting both makes it the block's own, so SetDefaultSprite no longer brings back the old
    // colour.
    shapeID = tempShapeId;
    oriSprite = CurrentSprite();
    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::LayerClear);
    const engine::Vec3 at = Position();
    KQ::EffectManager::Instance()->FireEffect(KQ::EffectType::LayerSmoke_Effect, {at.x, at.y}, 0);
    KQ::EffectManager::Instance()->FireEffect(KQ::EffectType::Layer2_Effect, {at.x, at.y}, 0);
    if (backImage) backImage->SetActive(false);
    if (frontImage) {
        co_await engine::Tweens::Fade(frontImage, 0, 0.4f);
        frontImage->SetActive(false);
    }
}

void LayerBlock::ApplyStrippedLook() {
    // Still set means that BreakLayerBlock never started the animation for this hit.
    if (!isLayer2Ani) return;  // shown already (or showing)
    isLayer2Ani = false;
    shapeID = tempShapeId;
    oriSprite = CurrentSprite();
    if (frontImage) frontImage->SetActive(false);
    if (backImage) backImage->SetActive(false);
}

}  // namespace KQ::Logic
