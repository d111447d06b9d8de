#pragma once
// The block objects of one game screen, shared by the board and the tray: one pool per block
// kind. Blocks are handed out with GetBlock and come back with PushBlock; they are never made
// during play unless a pool runs dry.
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "lib/ObjectPool.h"
#include "logic/OnBoardBlock.h"
#include "ui/base/KQObject.h"

namespace KQ::Logic {

class DynamicOnBoardBlockPool : public KQ::Base::KQObject {
  public:
    using BlockTemplate = std::function<std::unique_ptr<OnBoardBlock>()>;
    using BlockObjectPool = KQ::Util::ObjectPool<OnBoardBlock>;

    explicit DynamicOnBoardBlockPool(std::string name = "DynamicOnBoardBlockPool");

    /// Layout templates; they default to the block classes' own templates.
    BlockTemplate normalBlockPrefab;
    BlockTemplate boomBlockPrefab;
    BlockTemplate layerBlockPrefab;

    std::map<OnBlockType, BlockObjectPool*> blockPoolDic;
    std::unique_ptr<BlockObjectPool> normalBlockPool;
    std::unique_ptr<BlockObjectPool> boomBlockPool;
    std::unique_ptr<BlockObjectPool> layer2BlockPool;
    /// Never made.
    std::unique_ptr<BlockObjectPool> _boomRangeBlockPool;
    /// Every block handed out and not yet returned.
    std::vector<OnBoardBlock*> blockList;

    /// Makes the three pools ("NormalBlock" 100 + 10, "BoomBlock" 10 + 10, "layerBlock" 10 + 10).
    void PreInitDynamicBlockpool();
    /// A block of that kind (active), or nothing for None.
    OnBoardBlock* GetBlock(OnBlockType type);
    /// Takes a block back (nothing for none); with listRemove it leaves blockList too.
    void PushBlock(OnBoardBlock* block, bool listRemove = true);
    /// Takes back every block handed out.
    void ReleaseDynamicBlockPool();
};

}  // namespace KQ::Logic
