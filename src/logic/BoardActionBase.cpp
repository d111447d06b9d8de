/*
 * The default action: a coroutine that leaves the blocks alone and ends after one frame's wait.
 */
#include "logic/BoardActionBase.h"

namespace KQ::Logic {

engine::Routine BoardActionBase::PlayAnimation(std::vector<std::vector<OnBoardBlock*>> /*animationBoard*/) {
    co_await engine::NextFrame{};
}

}  // namespace KQ::Logic
