/*
 * Plays a two-step exit for the cells in the board's holeAnimationList: a shake, then a fall. Both
 * steps read the blocks from the board itself, not from the grid passed in.
 */
#include "logic/ReviveAction.h"

#include "engine/Tween.h"
#include "logic/GameBoard.h"
#include "services/sound/SoundManager.h"

namespace KQ::Logic {

namespace {
constexpr float kShakeTime = 0.8f;
constexpr float kShakeStrength = 5.f;
constexpr int kShakeVibrato = 20;
constexpr float kShakeRandomness = 45.f;
// Shorter than the 0.8 s shake, so the fall cuts off its last 0.1 s.
constexpr float kFallAfter = 0.7f;
constexpr float kEndAfter = 1.f;
}  // namespace

engine::Routine ReviveAction::PlayAnimation(std::vector<std::vector<OnBoardBlock*>> /*animationBoard*/) {
    GameBoard* b = board;
    for (const IntVec2 p : b->holeAnimationList)
        if (OnBoardBlock* block = b->animationBoard[p.x][p.y])
            engine::Tweens::ShakePosition(block, kShakeTime, kShakeStrength, kShakeVibrato, kShakeRandomness);
    co_await engine::Seconds{kFallAfter};

    KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::ReviveBoard);
    for (const IntVec2 p : b->holeAnimationList) {
        OnBoardBlock* block = b->animationBoard[p.x][p.y];
        // Looked up again after the wait, so a cell that has emptied meanwhile is skipped.
        if (!block) continue;
        // the shake ends where it started, then the fall takes over
        engine::Tweens::KillAll(block, true);
        b->AddEndAniBlock(p, block);
        b->PlayReviveFall(block);
    }
    co_await engine::Seconds{kEndAfter};
}

}  // namespace KQ::Logic
