/*
 * Checks that the band lookup returns the last band whose requireLine has been reached, and null
 * below the first one.
 */
#include <gtest/gtest.h>

#include "sdb/ShapeData.h"

namespace {

using KQ::Sdb::ShapeData;

TEST(ShapeDataTest, GetRequireAndFreqOrNullPicksTheLastReachedBand) {
    ShapeData s;
    s.requireAndFreq = {{10, 0.5f}, {25, 1.f}, {80, 2.f}};
    struct Case {
        int line;
        float frequency;  // < 0: no band
    };
    // Each threshold is tried one line below and exactly on it: 24 still gives 0.5, 25 already
    // gives 1.
    const Case cases[] = {{9, -1}, {10, 0.5f}, {24, 0.5f}, {25, 1.f}, {79, 1.f}, {80, 2.f}, {5000, 2.f}};
    for (const Case& c : cases) {
        const auto* band = s.GetRequireAndFreqOrNull(c.line);
        if (c.frequency < 0) {
            EXPECT_EQ(band, nullptr) << "line " << c.line;
        } else {
            ASSERT_NE(band, nullptr) << "line " << c.line;
            EXPECT_EQ(band->frequency, c.frequency) << "line " << c.line;
        }
    }
}

}  // namespace
