/*
 * Carries a boom block's look from the freshly built template through its explosion to reuse.
 * ShowClearHit stores the direction in which the logical clear reached the block, and BreakBlock
 * reads it to choose the effects, so the hit has to arrive before the break starts. The explosion
 * leaves images faded, scaled and turned, and InitOnBoardBlock and ReleaseBlock between them undo
 * this for the next use.
 */
#include "logic/BoomBlock.h"

#include "engine/Tween.h"
#include "services/effects/EffectManager.h"
#include "services/sound/SoundManager.h"

namespace KQ::Logic {

BoomBlock::BoomBlock(std::string name) : OnBoardBlock(std::move(name)) {
    blockType = OnBlockType::BoomBlock;
}

std::unique_ptr<OnBoardBlock> BoomBlock::Create(engine::Vec2 size) {
    auto block = std::make_unique<BoomBlock>();
    block->SetSizeDelta(size);
    // Every image layer has the full block size and ignores raycasts, so the layers do not catch
    // presses themselves. The block keeps plain pointers to these children.
    auto image = [&](const char* name) {
        auto* img = block->AddChild<engine::Image>(name);
        img->SetSizeDelta(size);
        img->SetRaycastTarget(false);
        return img;
    };
    block->blockBG = image("BlockBG");
    block->blockFade = image("BlockFade");
    block->frontImage = image("FrontImage");
    block->spawnEffectImage = image("SpawnEffectImage");
    block->spawnGlowParticle = block->AddChild<engine::ParticleEmitter>("SpawnGlowParticle");
    block->spawnLandParticle = block->AddChild<engine::ParticleEmitter>("SpawnLandParticle");
    block->spawnTwinkleParticle = block->AddChild<engine::ParticleEmitter>("SpawnTwinkleParticle");
    return block;
}

void BoomBlock::PreInit() {
    OnBoardBlock::PreInit();
    if (spawnEffectImage) spawnEffectImage->SetActive(false);
    if (blockFade) blockFade->SetActive(false);
}

void BoomBlock::InitOnBoardBlock(int newShapeID, engine::SpritePtr sprite, engine::Node* fallingParent) {
    if (spawnEffectImage) spawnEffectImage->SetActive(false);
    OnBoardBlock::InitOnBoardBlock(newShapeID, std::move(sprite), fallingParent);
    // BreakBlock fades the background to 0, so without this a reused block would come back without
    // it.
    if (blockBG) blockBG->SetAlpha(1);
    if (blockFade) {
        blockFade->SetColor(GetBlockColor());
        blockFade->SetActive(false);
    }
    if (frontImage) {
        // An explosion ends with the symbol at scale 1.8 and alpha 0, and a forced break also
        // leaves its alpha at 0. Rotation is not reset here but in ReleaseBlock.
        frontImage->SetLocalScale({1, 1, 1});
        frontImage->SetSprite(GetSkinSprite(OnBlockType::BoomBlock, newShapeID));
        frontImage->SetAlpha(1);
    }
    isUsed = false;
    isAnimated = false;
}

void BoomBlock::ReleaseBlock() {
    OnBoardBlock::ReleaseBlock();
    // an explosion cut short by a release leaves nothing moving on the pooled block
    for (auto* img : {frontImage, spawnEffectImage, blockFade})
        if (img) engine::Tweens::KillAll(img);
    if (frontImage) {
        // The explosion turns the symbol by -540 degrees, one and a half turns, which would leave
        // it upside down on the next use.
        frontImage->SetLocalRotationZ(0);
        frontImage->SetLocalScale({1, 1, 1});
    }
    if (spawnEffectImage) spawnEffectImage->SetActive(false);
}

void BoomBlock::ActivateBlock(bool isActivate, float changeTime, bool isShape) {
    OnBoardBlock::ActivateBlock(isActivate, changeTime, isShape);
    if (!frontImage) return;
    // Ends a fade still running from an earlier call, so that two tweens do not write the same
    // alpha.
    engine::Tweens::KillAll(frontImage);
    engine::Tweens::Fade(frontImage, isActivate ? 1.f : 0.5f, 0.15f);
}

engine::Routine BoomBlock::BreakBlock(std::function<void()> Complete, float delay, bool isForced,
                                      bool isRevive) {
    // A forced break plays no explosion: the symbol vanishes at once and the base class does the
    // rest, including taking over Complete.
    if (isForced) {
        if (frontImage) frontImage->SetAlpha(0);
        co_await OnBoardBlock::BreakBlock(std::move(Complete), delay, isForced, isRevive);
        co_return;
    }
    StopIdleEffect();
    SetAsLastSibling();
    if (spawnEffectImage) {
        spawnEffectImage->SetAlpha(0);
        spawnEffectImage->SetLocalScale({1, 1, 1});
        spawnEffectImage->SetActive(true);
        // These two tweens are not awaited and run beside the symbol's growth. That growth is
        // awaited for 0.5 s, so the flash is switched off below shortly before its own 0.6 s are
        // over.
        engine::Tweens::Fade(spawnEffectImage, 1, 0.6f);
        engine::Tweens::Scale(spawnEffectImage, 1.8f, 0.6f);
    }
    if (frontImage) co_await engine::Tweens::Scale(frontImage, 1.8f, 0.5f).SetEase(engine::Ease::OutExpo);

    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::Boom_2);
    auto* effects = KQ::EffectManager::Instance();
    const engine::Vec3 at = Position();
    // The parent's position supplies the other coordinate of each twinkle. With the block at (300,
    // 500) and the parent at (0, 100), Height puts the twinkle at (0, 500) and Width puts it at
    // (300, 100), while the lasers start at the block. Both fires all four effects. Without a
    // parent, everything sits at the block.
    const engine::Vec3 layer = Parent() ? Parent()->Position() : at;
    if (_laserBoomDir == BoomDir::Height || _laserBoomDir == BoomDir::Both) {
        effects->FireEffect(KQ::EffectType::BoomTwinkle_Effect, {layer.x, at.y}, 0);
        effects->FireEffect(KQ::EffectType::BoomLaser_Effect, {at.x, at.y}, 90);
    }
    if (_laserBoomDir == BoomDir::Width || _laserBoomDir == BoomDir::Both) {
        effects->FireEffect(KQ::EffectType::BoomTwinkle_Effect, {at.x, layer.y}, 90);
        effects->FireEffect(KQ::EffectType::BoomLaser_Effect, {at.x, at.y}, 0);
    }

    if (spawnEffectImage) spawnEffectImage->SetActive(false);
    if (blockBG) engine::Tweens::Fade(blockBG, 0, 0.2f);
    if (frontImage) {
        // Waits 0.4 s and fades for 0.3 s, so it ends together with the 0.7 s turn awaited below.
        // Complete therefore runs when the symbol is gone, about 1.2 s after the start.
        engine::Tweens::Fade(frontImage, 0, 0.3f).SetDelay(0.4f);
        co_await engine::Tweens::RotateZ(frontImage, -540, 0.7f, engine::RotateMode::FastBeyond360)
            .SetRelative();
    }
    if (Complete) Complete();
    if (blockFade) blockFade->SetActive(false);
}

void BoomBlock::ShowClearHit(const ClearResult::Cell& hit) {
    // Other kinds of hit change neither the used mark nor the stored direction.
    if (hit.change != ClearResult::Change::Exploded) return;
    isUsed = true;
    _laserBoomDir = hit.boomDir;
}

void BoomBlock::ShowDone() {
    SetActive(true);
    for (auto* emitter : {spawnGlowParticle, spawnTwinkleParticle, spawnLandParticle}) {
        if (!emitter) continue;
        // The same emitters serve each showing, so they are reset before they play again.
        emitter->Reset();
        emitter->Play();
    }
}

}  // namespace KQ::Logic
