#pragma once
// Points for cleared lines and for placed blocks.
#include <cstdint>
#include <vector>

namespace KQ::Sdb {

struct GameScoreSetting {
    /// Points for one clearing, indexed by the number of lines cleared at once (index 0 = none);
    /// never empty once loaded.
    std::vector<int32_t> breakLineScores{0, 10, 30, 60, 100, 150, 210};
    /// Points per block of a placed shape.
    int32_t spawnBlockScore = 1;

    bool operator==(const GameScoreSetting&) const = default;
};

}  // namespace KQ::Sdb
