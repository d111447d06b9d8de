#pragma once
// When a special block may appear, measured in the game's total of cleared lines. Band i applies
// from requireLine[i] cleared lines up to the next threshold; below requireLine[0] it never fires.
#include <cstdint>
#include <vector>

namespace KQ::Sdb {

struct RandomLineCycle {
    /// Band thresholds, ascending.
    std::vector<int32_t> requireLine;
    /// Smallest and largest (inclusive) gap to the next firing, one entry per band.
    std::vector<int32_t> cycleRandMinLine;
    std::vector<int32_t> cycleRandMaxLine;
    /// The cleared-line total from which the cycle may fire next; changes during play and is
    /// written back at every game start.
    int32_t nextClearedLine = 0;

    bool operator==(const RandomLineCycle&) const = default;
};

}  // namespace KQ::Sdb
