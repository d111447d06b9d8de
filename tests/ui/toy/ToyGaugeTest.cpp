// The toy gauge: the share it shows (truncated, capped, safe on a broken maximum), the labels,
// and an update that slides the bar and bounces the gauge once.
#include "engine/Tween.h"
#include "ui/UiTestFixture.h"
#include "ui/toy/ToyGauge.h"

namespace KQ::Test {
namespace {

using KQ::UI::ToyGauge;

TEST(ToyGaugePercent, TruncatesCapsAndSurvivesABrokenMaximum) {
    struct Case {
        int32_t cur, max, want;
    };
    const Case cases[] = {{7, 10, 70},   {1, 3, 33},    {2, 3, 66}, {0, 10, 0},
                          {10, 10, 100}, {25, 10, 100}, {5, 0, 0},  {5, -3, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ToyGauge::GetPercent(c.cur, c.max), c.want) << c.cur << "/" << c.max;
}

class ToyGaugeTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        gauge = static_cast<ToyGauge*>(Root().Adopt(ToyGauge::Create(400, 40)));
    }
    ToyGauge* gauge = nullptr;
};

TEST_F(ToyGaugeTest, InitShowsTheCountsAndTheShareAtOnce) {
    gauge->HideGauge();
    gauge->InitGauge(7, 10);
    EXPECT_EQ(gauge->countText->GetText(), "(7/10)");
    EXPECT_EQ(gauge->percentText->GetText(), "70%");
    EXPECT_NEAR(gauge->FillShare(), 0.7f, 1e-4f);
    EXPECT_FLOAT_EQ(gauge->group->alpha, 1.f);
    gauge->InitGauge(30, 10);  // past the maximum the bar stops at full
    EXPECT_NEAR(gauge->FillShare(), 1.f, 1e-4f);
    EXPECT_EQ(gauge->countText->GetText(), "(30/10)");
}

TEST_F(ToyGaugeTest, UpdateSlidesTheBarAndBouncesOnce) {
    gauge->InitGauge(2, 10);
    const float took = gauge->UpdateGauge(6, 0.3f, true);
    EXPECT_FLOAT_EQ(took, 0.45f);
    EXPECT_EQ(gauge->percentText->GetText(), "60%");  // the labels do not wait for the bar
    EXPECT_NEAR(gauge->FillShare(), 0.2f, 1e-3f);
    RunFor(0.15f);
    EXPECT_GT(gauge->LocalScale().x, 1.05f);
    EXPECT_GT(gauge->FillShare(), 0.2f);
    RunFor(0.5f);
    EXPECT_NEAR(gauge->FillShare(), 0.6f, 1e-3f);
    EXPECT_NEAR(gauge->LocalScale().x, 1.f, 1e-3f);
    // a second update in the middle of the first takes over from where the bar is
    gauge->UpdateGauge(10, 0.3f, false);
    RunFor(0.4f);
    EXPECT_NEAR(gauge->FillShare(), 1.f, 1e-3f);
    EXPECT_NEAR(gauge->LocalScale().x, 1.f, 1e-3f);
}

}  // namespace
}  // namespace KQ::Test
