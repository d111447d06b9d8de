/*
 * Hands out block views by kind and takes them back reset, keeping a list of those still in use.
 * PreInitDynamicBlockpool must run first, since it builds the pools and the lookup that the other
 * calls search. GetBlock stamps the kind on the block, and PushBlock reads that field again to
 * find the pool the block goes home to.
 */
#include "logic/DynamicOnBoardBlockPool.h"

#include <algorithm>

#include "engine/Tween.h"
#include "logic/BoomBlock.h"
#include "logic/LayerBlock.h"
#include "logic/NormalBlock.h"

namespace KQ::Logic {

DynamicOnBoardBlockPool::DynamicOnBoardBlockPool(std::string name)
    : KQ::Base::KQObject(std::move(name)),
      normalBlockPrefab([] { return NormalBlock::Create(); }),
      boomBlockPrefab([] { return BoomBlock::Create(); }),
      layerBlockPrefab([] { return LayerBlock::Create(); }) {}

void DynamicOnBoardBlockPool::PreInitDynamicBlockpool() {
    normalBlockPool =
        std::make_unique<BlockObjectPool>(normalBlockPrefab, "NormalBlock", this, 100, 10, false);
    boomBlockPool = std::make_unique<BlockObjectPool>(boomBlockPrefab, "BoomBlock", this, 10, 10, false);
    layer2BlockPool = std::make_unique<BlockObjectPool>(layerBlockPrefab, "layerBlock", this, 10, 10, false);
    blockPoolDic.clear();
    blockPoolDic[OnBlockType::NormalBlock] = normalBlockPool.get();
    blockPoolDic[OnBlockType::BoomBlock] = boomBlockPool.get();
    blockPoolDic[OnBlockType::LayerBlock2] = layer2BlockPool.get();
    blockList.clear();
}

OnBoardBlock* DynamicOnBoardBlockPool::GetBlock(OnBlockType type) {
    if (type == OnBlockType::None) return nullptr;
    auto it = blockPoolDic.find(type);
    if (it == blockPoolDic.end() || !it->second) return nullptr;
    OnBoardBlock* block = it->second->Pop(true);
    block->blockType = type;
    blockList.push_back(block);
    return block;
}

void DynamicOnBoardBlockPool::PushBlock(OnBoardBlock* block, bool listRemove) {
    if (!block) return;
    // Tweens are stopped before the block is reset, so that none goes on changing a block that
    // already lies in the pool.
    engine::Tweens::KillAll(block);
    if (block->blockBG) engine::Tweens::KillAll(block->blockBG);
    if (block->Parent() != this) block->SetParent(this, false);
    block->SetLocalRotationZ(0);
    block->ReleaseBlock();
    auto it = blockPoolDic.find(block->blockType);
    if (it != blockPoolDic.end() && it->second) it->second->Push(block, false);
    if (listRemove) {
        auto pos = std::find(blockList.begin(), blockList.end(), block);
        if (pos != blockList.end()) blockList.erase(pos);
    }
}

void DynamicOnBoardBlockPool::ReleaseDynamicBlockPool() {
    // The loop walks a copy and leaves blockList alone; the list is then emptied in one step
    // instead of being searched once per block.
    const std::vector<OnBoardBlock*> handedOut = blockList;
    for (auto* block : handedOut) PushBlock(block, false);
    blockList.clear();
}

}  // namespace KQ::Logic
