#pragma once
// Board and game rules: special-block cycles, scores, the change item, generator bars, the gauge.
#include <cstdint>
#include <map>
#include <vector>

#include "sdb/GameScoreSetting.h"
#include "sdb/RandomLineCycle.h"
#include "types/OnBlockType.h"

namespace KQ::Sdb {

using SpecialBlockCycleDictionary = std::map<KQ::Logic::OnBlockType, RandomLineCycle>;

struct GameSetting {
    /// When special blocks appear; the loaded table always has BoomBlock and LayerBlock2.
    SpecialBlockCycleDictionary specialBlockCycleDic;
    GameScoreSetting gameScoreSetting;
    /// Uses of the change item a new game allows.
    int32_t changeCount = 3;
    /// A placement clearing at least this many lines shows the common congratulation.
    int32_t oneShotLines_cong = 2;
    /// Shape ids the generator never offers as a replacement nor counts as able to land.
    std::vector<int32_t> ignoreBlockIDs;
    /// Shape ids that may not appear twice in one tray nor in two trays in a row.
    std::vector<int32_t> ignoreOverlapIDs;
    /// Shape ids whose unlock shows no popup.
    std::vector<int32_t> ignoreUnlockIds;
    /// Capacity of the special gauge, in cleared lines.
    int32_t gaugeMax = 10;
    /// Cleared lines per toy block earned at the end of a game; 0 earns none.
    int32_t oneBlockByLine = 5;

    /// Empty map: every cycle's nextClearedLine becomes 0. Otherwise each cycle takes the value of
    /// its key; a cycle key the map lacks throws std::out_of_range and changes nothing.
    void ResetSpecialBlockCycle(const std::map<KQ::Logic::OnBlockType, int32_t>& startBreakLine);
    /// Each cycle's current nextClearedLine, by key.
    std::map<KQ::Logic::OnBlockType, int32_t> GetSpecialNextClearLine() const;

    bool operator==(const GameSetting&) const = default;
};

}  // namespace KQ::Sdb
