/*
 * Checks that a UI element is shifted by 160 units on tall notched screen sizes, down for
 * TopStretch and up for BottomStretch, and that a second Apply() adds no further shift.
 */
#include <gtest/gtest.h>

#include "engine/Screen.h"
#include "lib/zdlib/SafeAreaSetter.h"

namespace {

using ZDLib::Helper::SafeAreaSetter;
using ZDLib::Helper::StretchType;

TEST(SafeAreaSetterTest, MovesOnlyOnNotchedScreensAndOnlyOnce) {
    struct Case {
        int w, h;
        StretchType type;
        // Expected y from a start of 100: 100 - 160 = -60 for the top, 100 + 160 = 260 for the
        // bottom, and 100 where nothing moves. x stays 30 throughout.
        float want;
    };
    const Case cases[] = {
        {1125, 2436, StretchType::TopStretch, 100 - 160}, {828, 1792, StretchType::BottomStretch, 100 + 160},
        {1242, 2688, StretchType::TopStretch, 100 - 160}, {1080, 1920, StretchType::TopStretch, 100},
        {1440, 2960, StretchType::BottomStretch, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::SetSize(c.w, c.h);
        SafeAreaSetter setter("Top", c.type, 20);
        setter.SetAnchoredPosition({30, 100});
        setter.Apply();
        setter.Apply();
        EXPECT_EQ(setter.AnchoredPosition(), engine::Vec2(30, c.want));
    }
    // The screen size is static state, so the last case's 1440x2960 would otherwise carry over
    // into later tests.
    engine::Screen::SetSize(540, 960);
}

}  // namespace
