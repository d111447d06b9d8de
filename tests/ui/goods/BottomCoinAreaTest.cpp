// The spend toast of the item bar: it drops in, counts from the amount before to the amount
// after with its sound, and rises out again.
#include "ui/UiTestFixture.h"
#include "ui/goods/BottomCoinArea.h"

namespace KQ::Test {
namespace {

using KQ::Logic::BottomCoinArea;

class BottomCoinAreaTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        area = static_cast<BottomCoinArea*>(Root().Adopt(BottomCoinArea::Create()));
        area->SetAnchoredPosition({0, -500});
        area->PreInit();
    }
    float Y() const { return area->AnchoredPosition().y; }
    BottomCoinArea* area = nullptr;
};

TEST_F(BottomCoinAreaTest, DropsInCountsTheSpendAndRisesOut) {
    EXPECT_EQ(area->group->alpha, 0.f);
    EXPECT_FLOAT_EQ(area->SpawnPosY(), -400.f);

    area->InitGoodsArea(70, 100);
    EXPECT_EQ(area->CurrGoodsCost(), 100);  // the amount before the spend
    EXPECT_FLOAT_EQ(Y(), -400.f);
    RunFor(0.3f);
    Frames(1);
    EXPECT_FLOAT_EQ(Y(), -500.f);
    EXPECT_EQ(area->group->alpha, 1.f);
    EXPECT_EQ(area->CurrGoodsCost(), 100);  // it waits before it counts
    EXPECT_EQ(EffectCount("ToastCoin"), 0);
    RunFor(0.3f);
    EXPECT_EQ(EffectCount("ToastCoin"), 1);
    RunFor(0.2f);
    EXPECT_LT(area->CurrGoodsCost(), 100);
    EXPECT_GT(area->CurrGoodsCost(), 70);
    RunFor(0.3f);
    EXPECT_EQ(area->CurrGoodsCost(), 70);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(Y(), -500.f);  // still resting, 0.8 s after the count
    EXPECT_EQ(area->group->alpha, 1.f);
    RunFor(0.7f);
    EXPECT_FLOAT_EQ(Y(), -400.f);
    EXPECT_EQ(area->group->alpha, 0.f);
    EXPECT_FALSE(area->IsToastRunning());
    EXPECT_EQ(EffectCount("ToastCoin"), 1);
}

TEST_F(BottomCoinAreaTest, ASecondSpendRestartsTheToastFromItsOwnAmounts) {
    area->InitGoodsArea(70, 100);
    RunFor(0.7f);
    area->InitGoodsArea(40, 70);
    EXPECT_EQ(area->CurrGoodsCost(), 70);
    EXPECT_FLOAT_EQ(Y(), -400.f);  // it drops in again
    RunFor(2.2f);
    EXPECT_EQ(area->CurrGoodsCost(), 40);
    EXPECT_FALSE(area->IsToastRunning());
    EXPECT_EQ(EffectCount("ToastCoin"), 2);
}

TEST_F(BottomCoinAreaTest, AReleaseMidwayFadesItOutWithoutItsCoinSound) {
    area->InitGoodsArea(70, 100);
    RunFor(0.3f);
    area->Release();
    RunFor(2.5f);
    EXPECT_EQ(area->group->alpha, 0.f);
    EXPECT_FALSE(area->IsToastRunning());
    EXPECT_EQ(EffectCount("ToastCoin"), 0);
}

}  // namespace
}  // namespace KQ::Test
