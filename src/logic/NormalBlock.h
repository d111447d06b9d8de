#pragma once
// A plain block.
#include <memory>

#include "logic/OnBoardBlock.h"

namespace KQ::Logic {

class NormalBlock : public OnBoardBlock {
  public:
    explicit NormalBlock(std::string name = "NormalBlock");
    /// Builds a fresh plain block of `size` layout units (the pool's template).
    static std::unique_ptr<OnBoardBlock> Create(engine::Vec2 size = {96, 96});
};

}  // namespace KQ::Logic
