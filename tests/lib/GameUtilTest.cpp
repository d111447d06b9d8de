/*
 * Checks the GameUtil helpers that depend on the screen, the clock and running tweens, together
 * with some layout, text and list functions and their MathUtil and DeviceUtil relatives. The tests
 * set the screen size or fix the clock first and then compare the results with values worked out
 * by hand. Screen, clock and engine are shared by the whole process, so the fixture puts them back
 * after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Tween.h"
#include "lib/GameUtil.h"
#include "lib/zdlib/DeviceUtil.h"
#include "lib/zdlib/MathUtil.h"

namespace {

using KQ::Util::GameUtil;
using ZDLib::Util::DeviceUtil;
using ZDLib::Util::MathUtil;

class GameUtilTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Engine::Get().Reset(); }
    void TearDown() override {
        // Screen size and clock are restored here, so a resolution or a fixed time set by one test
        // does not reach the next.
        engine::Screen::SetSize(540, 960);
        engine::Clock::Reset();
        engine::Engine::Get().Reset();
    }
};

// One resolution with its wanted answers. gameMatch holds for GameUtil and MathUtil, deviceMatch
// for DeviceUtil, whose threshold lies elsewhere.
struct ScreenCase {
    int w, h;
    float gameMatch, deviceMatch;
    bool iphoneX, iphoneXFamily, galaxy8;
    int normalizedWidth, normalizedHeight;
};

TEST_F(GameUtilTest, ScreenFactsByResolution) {
    // The normalized sizes are 1920 * w / h and 1080 * h / w with the fraction dropped: 1000 x
    // 1800 gives 1066.67, so 1066, and 1944. A match of 1 fits the height and 0 the width; at 1000
    // / 1800 = 0.556, just below 9:16, the two kinds of match disagree.
    const ScreenCase cases[] = {
        {1080, 1920, 1, 1, false, false, false, 1080, 1920},  // exactly 9:16 fits the height
        {1440, 2560, 1, 1, false, false, false, 1080, 1920},
        {1000, 1800, 0, 1, false, false, false, 1066, 1944},  // between the two thresholds
        {1125, 2436, 0, 0, true, true, false, 886, 2338},
        {828, 1792, 0, 0, false, true, false, 887, 2337},
        {1242, 2688, 0, 0, false, true, false, 887, 2337},
        {1440, 2960, 0, 0, false, false, true, 934, 2220},
        {1536, 2048, 1, 1, false, false, false, 1440, 1440},
    };
    for (const auto& c : cases) {
        // Names the resolution in each failure, as all cases share the same checks.
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::Screen::SetSize(c.w, c.h);
        EXPECT_EQ(GameUtil::GetScaleMatch(), c.gameMatch);
        EXPECT_EQ(MathUtil::GetScaleMatch(), c.gameMatch);
        EXPECT_EQ(DeviceUtil::GetScaleMatch(), c.deviceMatch);
        EXPECT_EQ(GameUtil::IsIphoneX(), c.iphoneX);
        EXPECT_EQ(GameUtil::IsIphoneXorXSorXR(), c.iphoneXFamily);
        EXPECT_EQ(GameUtil::IsGalaxy8(), c.galaxy8);
        EXPECT_EQ(GameUtil::GetNormalizedWidth(), c.normalizedWidth);
        EXPECT_EQ(GameUtil::GetNormalizedHeight(), c.normalizedHeight);
    }
}

TEST_F(GameUtilTest, CanvasScaleBlendsWidthAndHeightOnALogScale) {
    const engine::Vec2 ref{1080, 1920};
    engine::Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(GameUtil::GetCanvasScale(ref, 0), 0.5f);
    // Half the canvas height in hundreds: 1920 / 2 / 100 = 9.6. The taller screen below has a
    // canvas height of 2400 and so gives 12.
    EXPECT_FLOAT_EQ(GameUtil::GetOrthgraphicSize(ref), 9.6f);

    engine::Screen::SetSize(1080, 2400);  // taller than 9:16
    // The width ratio is 1080 / 1080 = 1 and the height ratio 2400 / 1920 = 1.25. Halfway on a log
    // scale is sqrt(1 * 1.25) = 1.118, where a linear blend would give 1.125.
    EXPECT_FLOAT_EQ(GameUtil::GetCanvasScale(ref, 0), 1.f);
    EXPECT_FLOAT_EQ(GameUtil::GetCanvasScale(ref, 1), 1.25f);
    EXPECT_FLOAT_EQ(GameUtil::GetCanvasScale(ref, 0.5f), 1.118034f);
    EXPECT_FLOAT_EQ(GameUtil::GetCanvasScale(ref, -1), 1.f);  // device match 0: fit the width
    // The screen size divided by the scale of 1.25: 1080 / 1.25 = 864 and 2400 / 1.25 = 1920.
    const engine::Vec2 fitHeight = GameUtil::GetResolutionCanvasSize(ref, 1);
    EXPECT_NEAR(fitHeight.x, 864, 1e-3);
    EXPECT_NEAR(fitHeight.y, 1920, 1e-3);
    EXPECT_FLOAT_EQ(GameUtil::GetOrthgraphicSize(ref), 12.f);

    engine::Screen::SetSize(1440, 1920);  // wider: device match 1, fit the height
    // A match of -1 asks for the device's own match. Fitting the width would give 1440 / 1080 =
    // 1.33 here.
    EXPECT_FLOAT_EQ(GameUtil::GetCanvasScale(ref, -1), 1.f);
    const engine::Vec2 wide = GameUtil::GetResolutionCanvasSize(ref, -1);
    EXPECT_NEAR(wide.x, 1440, 1e-3);
    EXPECT_NEAR(wide.y, 1920, 1e-3);
}

TEST_F(GameUtilTest, LayoutAndTextOperations) {
    // Cells of 100 with gaps of 20 lie 120 apart, so three of them centered on 0 start 120 away
    // from it. The flag chooses the negative side as the start, and a single cell sits at 0.
    EXPECT_FLOAT_EQ(GameUtil::GetDivideStartPos(100, 20, 3, false), 120);
    EXPECT_FLOAT_EQ(GameUtil::GetDivideStartPos(100, 20, 3, true), -120);
    EXPECT_FLOAT_EQ(GameUtil::GetDivideStartPos(100, 20, 1, true), 0);
    const float minusFirst[] = {-120, 0, 120};
    const float plusFirst[] = {120, 0, -120};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(MathUtil::GetDividePos(100, 20, 3, i, true), minusFirst[i]);
        EXPECT_FLOAT_EQ(MathUtil::GetDividePos(100, 20, 3, i, false), plusFirst[i]);
    }
    // The result is the squared distance, 3 * 3 + 4 * 4 = 25, not 5.
    EXPECT_FLOAT_EQ(GameUtil::GetVector2Distance({0, 0}, {3, 4}), 25);
    EXPECT_FLOAT_EQ(GameUtil::GetVector2Distance({-1, 2}, {2, -2}), 25);

    struct PercentCase {
        int cur, max, want;
    };
    // The fraction is dropped, so 2 of 3 is 66, and values above the maximum are not capped.
    for (auto c : {PercentCase{1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {0, 7, 0}, {7, 100, 7}, {5, 4, 125}})
        EXPECT_EQ(GameUtil::GetPercent(c.cur, c.max), c.want) << c.cur << "/" << c.max;

    struct ReplaceCase {
        const char* text;
        long long value;
        const char* want;
    };
    // Every "XX" is replaced, read from the left: in "XXX" the first two go and the last X stays.
    for (auto c : {ReplaceCase{"Get XX coins", 50, "Get 50 coins"},
                   {"XX/XX", 3, "3/3"},
                   {"XXX", 7, "7X"},
                   {"no marker", 1, "no marker"},
                   {"XX", -12, "-12"},
                   {"", 4, ""}})
        EXPECT_EQ(GameUtil::ReplaceXX(c.text, c.value), c.want) << c.text;
}

TEST_F(GameUtilTest, StopTweensSnapsToTheEndWithoutCallbacks) {
    auto* node = engine::Engine::Get().Root().AddChild<engine::Node>("Target");
    int completed = 0;
    engine::Tween t = engine::Tweens::Scale(node, 2.f, 1.f).OnComplete([&] { ++completed; });
    // One short frame leaves the tween unfinished, so the full scale of 2 checked below can only
    // come from StopTweens.
    engine::Engine::Get().RunFrame(0.1f);
    GameUtil::StopTweens(node);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 2.f);
    EXPECT_FALSE(engine::Tweens::IsTweening(node));
}

TEST_F(GameUtilTest, UnixTimeFollowsTheGameClock) {
    // The extra 900 ms show that the time is cut to whole seconds, not rounded up.
    engine::Clock::SetFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1700000000)) +
                            std::chrono::milliseconds(900));
    EXPECT_EQ(GameUtil::UnixTimeNow(), 1700000000);
    EXPECT_EQ(GameUtil::UnixTimeNowToString(), "1700000000");
}

TEST_F(GameUtilTest, DistinctValuesKeepFirstOccurrences) {
    // The input is unsorted on purpose: removing duplicates by sorting would give 1, 2, 3.
    EXPECT_EQ(GameUtil::GetDistinctValues(std::vector<int>{3, 1, 3, 2, 1, 2}), (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(GameUtil::GetDistinctValues(std::vector<int>{}).empty());
    EXPECT_EQ(GameUtil::GetDistinctValues(std::vector<std::string>{"b", "a", "b"}),
              (std::vector<std::string>{"b", "a"}));
}

}  // namespace
