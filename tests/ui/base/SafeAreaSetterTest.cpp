/*
 * Builds bars on several screen sizes and checks how far each is shifted from the edge it is set
 * to avoid.
 */
#include "ui/UiTestFixture.h"
#include "ui/base/SafeAreaSetter.h"

namespace {

class KQSafeAreaSetterTest : public KQ::Test::UiTest {};

TEST_F(KQSafeAreaSetterTest, MovesOnlyOnNotchedScreens) {
    struct Case {
        int w, h;
        bool top, bottom;
        float dy;
    };
    // Top moves down by 140 and wins when both are set; bottom alone moves up. The 1080x1920 and
    // landscape screens give no shift.
    const Case cases[] = {
        {1125, 2436, true, false, -140}, {828, 1792, true, true, -140}, {1242, 2688, false, true, 140},
        {1242, 2688, false, false, 0},   {1080, 1920, true, false, 0},  {2436, 1125, true, false, 0},
    };
    for (const auto& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        KQ::Base::SafeAreaSetter bar("Bar", c.top, c.bottom);
        EXPECT_FLOAT_EQ(bar.AnchoredPosition().y, c.dy) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(bar.AnchoredPosition().x, 0);
    }
}

}  // namespace
