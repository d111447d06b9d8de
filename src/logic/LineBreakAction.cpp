#include "logic/LineBreakAction.h"

#include <algorithm>

#include "engine/Time.h"
#include "logic/BoomBlock.h"
#include "logic/GameBoard.h"
#include "logic/InGameData.h"
#include "services/effects/EffectManager.h"
#include "services/sound/SoundManager.h"

namespace KQ::Logic {

namespace {
// Distances a wave covers from its source (the whole line of a 10-wide board).
constexpr int kWaveReach = 10;
// Between two steps of a wave of the landed shape.
constexpr float kWaveStep = 0.02f;
// Between a boom pass and the next one.
constexpr float kBoomPassGap = 0.7f;

bool Contains(const std::vector<int>& lines, int v) {
    return std::find(lines.begin(), lines.end(), v) != lines.end();
}

// A boom that swept its column (Width) runs its animation along its column (Height), and so on.
BoomDir AnimationLineOf(BoomDir sweptBy) {
    switch (sweptBy) {
        case BoomDir::Width:
            return BoomDir::Height;
        case BoomDir::Height:
            return BoomDir::Width;
        default:
            return BoomDir::Both;
    }
}
}  // namespace

void LineBreakAction::AnimateDistance(const SourceBlockData& source, int k) {
    const IntVec2 p = source.pos;
    const DestroyBlockState state = source.destroyBlockState;
    if (source.boomDir == BoomDir::Width || source.boomDir == BoomDir::Both) {
        board->PlayDestoryAnimation({p.x - k, p.y}, state, Direction::Left);
        board->PlayDestoryAnimation({p.x + k, p.y}, state, Direction::Right);
    }
    if (source.boomDir == BoomDir::Height || source.boomDir == BoomDir::Both) {
        board->PlayDestoryAnimation({p.x, p.y - k}, state, Direction::Up);
        board->PlayDestoryAnimation({p.x, p.y + k}, state, Direction::Down);
    }
}

engine::Routine LineBreakAction::PlayAnimation(std::vector<std::vector<OnBoardBlock*>> /*animationBoard*/) {
    GameBoard* b = board;
    if (b->isTutorial) b->tutoDragCount += 1;
    // the clear this animation replays (the board's lists may be rewritten while it runs)
    const ClearResult result = b->GetLastClearResult();

    // every landed block in a cleared line breaks at once and starts a wave along its line
    sourceBlockList.clear();
    for (const IntVec2 p : b->lastBlockPosList) {
        const bool fullRow = Contains(result.horizontalLines, p.y);
        const bool fullColumn = Contains(result.verticalLines, p.x);
        if (fullRow && b->PlayDestoryAnimation(p, DestroyBlockState::Normal, Direction::None)) {
            if (fullColumn) sourceBlockList.push_back({p, BoomDir::Height, DestroyBlockState::First});
            sourceBlockList.push_back({p, BoomDir::Width, DestroyBlockState::First});
            continue;
        }
        if (fullColumn && b->PlayDestoryAnimation(p, DestroyBlockState::Normal, Direction::None))
            sourceBlockList.push_back({p, BoomDir::Height, DestroyBlockState::First});
    }

    if (!sourceBlockList.empty()) {
        const IntVec2 at = sourceBlockList[sourceBlockList.size() / 2].pos;
        const engine::Vec3 centre = b->GetBoardTrsPosByPos(at);
        const int32_t shown = b->inGameData ? b->inGameData->ShowAddScore : 0;
        KQ::EffectManager::Instance()->PlayScoreEffect({centre.x, centre.y}, shown);
    }

    // Pass 0 is the line pass; pass n replays the booms that went off in the clear's n-th boom
    // pass, each across the line its sweep took.
    int pass = 0;
    while (!sourceBlockList.empty()) {
        if (sourceBlockList.front().destroyBlockState == DestroyBlockState::First)
            KQ::SoundManager::Instance()->PlayEffect(KQ::EffectSound::LineClear);
        b->boomAniPosList.clear();

        const bool anyWave = std::any_of(sourceBlockList.begin(), sourceBlockList.end(), [](const auto& s) {
            return s.destroyBlockState != DestroyBlockState::Boom;
        });
        if (anyWave) {
            // Step k is due k * 0.02 s after the start, measured from the start so that the wave
            // takes 0.2 s at any frame rate (a frame may take two steps).
            const double start = engine::Time::ElapsedTime();
            for (int k = 0; k <= kWaveReach; ++k) {
                const double wait = start + k * static_cast<double>(kWaveStep) - engine::Time::ElapsedTime();
                if (wait > 1e-6) co_await engine::Seconds{static_cast<float>(wait)};
                if (k == kWaveReach) break;
                for (const SourceBlockData& source : sourceBlockList)
                    if (source.destroyBlockState != DestroyBlockState::Boom) AnimateDistance(source, k);
            }
        }
        for (const SourceBlockData& source : sourceBlockList)
            if (source.destroyBlockState == DestroyBlockState::Boom)
                for (int k = 0; k < kWaveReach; ++k) AnimateDistance(source, k);

        ++pass;
        std::vector<SourceBlockData> next;
        for (const ClearResult::Boom& boom : result.booms)
            if (boom.pass == pass)
                next.push_back({boom.pos, AnimationLineOf(boom.boomDir), DestroyBlockState::Boom});
        // a clear with no recorded chain (booms taken off by other means) goes by what the waves reached
        if (result.booms.empty()) next = b->boomAniPosList;
        sourceBlockList = std::move(next);
        for (const SourceBlockData& source : sourceBlockList) {
            OnBoardBlock* boom = b->animationBoard[source.pos.x][source.pos.y];
            if (auto* bb = dynamic_cast<BoomBlock*>(boom)) bb->isAnimated = true;
            b->AddEndAniBlock(source.pos, boom);
            b->PlayBreakAni(boom);
            b->specialBlockCount -= 1;
        }
        if (!sourceBlockList.empty()) co_await engine::Seconds{kBoomPassGap};
    }
}

}  // namespace KQ::Logic
