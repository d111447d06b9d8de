/*
 * Finds the availability band in force at a given line.
 */
#include "sdb/ShapeData.h"

namespace KQ::Sdb {

const RequireAndFreq* ShapeData::GetRequireAndFreqOrNull(int line) const {
    if (requireAndFreq.empty() || line < requireAndFreq.front().requireLine) return nullptr;
    const RequireAndFreq* found = nullptr;
    for (const auto& band : requireAndFreq)
        if (band.requireLine <= line) found = &band;
    return found;
}

}  // namespace KQ::Sdb
