/*
 * Sets and reads the nextClearedLine of the special-block cycles as a map by key, so that what
 * GetSpecialNextClearLine returns can later be handed back to ResetSpecialBlockCycle.
 */
#include "sdb/GameSetting.h"

#include <stdexcept>
#include <string>

namespace KQ::Sdb {

void GameSetting::ResetSpecialBlockCycle(const std::map<KQ::Logic::OnBlockType, int32_t>& startBreakLine) {
    if (startBreakLine.empty()) {
        for (auto& [key, cycle] : specialBlockCycleDic) cycle.nextClearedLine = 0;
        return;
    }
    // check every key first so that a bad map leaves the cycles as they were
    for (const auto& [key, cycle] : specialBlockCycleDic)
        if (!startBreakLine.contains(key))
            throw std::out_of_range("ResetSpecialBlockCycle: no start line for " +
                                    std::string(KQ::Logic::OnBlockTypeName(key)));
    // at() finds every key here because the loop above has checked them. Entries of the map that
    // have no cycle are ignored.
    for (auto& [key, cycle] : specialBlockCycleDic) cycle.nextClearedLine = startBreakLine.at(key);
}

std::map<KQ::Logic::OnBlockType, int32_t> GameSetting::GetSpecialNextClearLine() const {
    std::map<KQ::Logic::OnBlockType, int32_t> out;
    for (const auto& [key, cycle] : specialBlockCycleDic) out[key] = cycle.nextClearedLine;
    return out;
}

}  // namespace KQ::Sdb
