/*
 * Checks how ResetSpecialBlockCycle sets the next cleared line of both special blocks: saved lines
 * replace the current ones, an empty map sets both to zero, and a map that lacks one key throws
 * and leaves both as they were.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "sdb/GameSetting.h"

namespace {

using KQ::Logic::OnBlockType;
using KQ::Sdb::GameSetting;

// operator[] creates the two dictionary entries, so the cases need no loaded table.
GameSetting TwoCycles(int boomNext, int layerNext) {
    GameSetting g;
    g.specialBlockCycleDic[OnBlockType::BoomBlock].nextClearedLine = boomNext;
    g.specialBlockCycleDic[OnBlockType::LayerBlock2].nextClearedLine = layerNext;
    return g;
}

TEST(GameSettingTest, ResetSpecialBlockCycleTakesTheSavedLinesOrZero) {
    GameSetting g = TwoCycles(7, 9);
    g.ResetSpecialBlockCycle({{OnBlockType::BoomBlock, 12}, {OnBlockType::LayerBlock2, 30}});
    EXPECT_EQ(g.GetSpecialNextClearLine(),
              (std::map<OnBlockType, int32_t>{{OnBlockType::BoomBlock, 12}, {OnBlockType::LayerBlock2, 30}}));

    g.ResetSpecialBlockCycle({});
    EXPECT_EQ(g.GetSpecialNextClearLine(),
              (std::map<OnBlockType, int32_t>{{OnBlockType::BoomBlock, 0}, {OnBlockType::LayerBlock2, 0}}));
}

TEST(GameSettingTest, ResetSpecialBlockCycleWithAMissingKeyFailsAndChangesNothing) {
    GameSetting g = TwoCycles(7, 9);
    // 12 differs from the current 7, so a reset that wrote BoomBlock before finding LayerBlock2
    // absent would show up below.
    EXPECT_THROW(g.ResetSpecialBlockCycle({{OnBlockType::BoomBlock, 12}}), std::out_of_range);
    EXPECT_EQ(g.GetSpecialNextClearLine(),
              (std::map<OnBlockType, int32_t>{{OnBlockType::BoomBlock, 7}, {OnBlockType::LayerBlock2, 9}}));
}

}  // namespace
