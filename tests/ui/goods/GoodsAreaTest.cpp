// The counter: counting to a new amount over frame time, a count replaced midway, the punch.
#include <cmath>

#include "ui/UiTestFixture.h"
#include "ui/goods/GoodsArea.h"

namespace KQ::Test {
namespace {

using KQ::UI::GoodsArea;
using KQ::UI::GoodsChangeType;

class GoodsAreaTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        area =
            static_cast<GoodsArea*>(Root().Adopt(GoodsArea::Create("Coin", "coin", engine::Color::White())));
        area->PreInit();
    }
    GoodsArea* area = nullptr;
};

TEST_F(GoodsAreaTest, CountsUpOrDownToTheNewAmountOverItsTime) {
    struct Case {
        int from, to;
        bool withIcon;
    };
    for (const Case c : {Case{100, 250, true}, Case{250, 40, true}, Case{7, 8000, false}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << (c.withIcon ? "" : " without icon"));
        engine::Node* icon = area->Find("Icon");
        area->iconImageTrs = c.withIcon ? icon : nullptr;
        icon->SetLocalScale({1, 1, 1});
        area->InitGoodsArea(c.from);
        EXPECT_EQ(area->goodsText->GetText(), std::to_string(c.from));

        area->ChangeGoodsValue(c.to, GoodsChangeType::CountUp, 0.5f);
        EXPECT_EQ(area->CurrGoodsCost(), c.from);  // nothing jumps at the call
        RunFor(0.25f);
        const int mid = area->CurrGoodsCost();
        EXPECT_GT(std::abs(mid - c.from), 0);
        EXPECT_GT(std::abs(c.to - mid), 0);
        EXPECT_EQ(area->goodsText->GetText(), std::to_string(mid));  // whole numbers only
        // the icon pulses between 1.5 and 1.1 only when it is the counter's icon
        EXPECT_EQ(icon->LocalScale().x > 1.05f, c.withIcon);
        RunFor(0.25f);
        Frames(1);
        EXPECT_EQ(area->CurrGoodsCost(), c.to);
        EXPECT_EQ(area->goodsText->GetText(), std::to_string(c.to));
        EXPECT_FALSE(area->IsCounting());
        RunFor(0.5f);  // the three pulses and the settle take 0.8 s
        EXPECT_FLOAT_EQ(icon->LocalScale().x, 1.f);
    }
}

TEST_F(GoodsAreaTest, ACountReplacedMidwayStartsFromTheShownNumber) {
    area->InitGoodsArea(0);
    area->ChangeGoodsValue(1000, GoodsChangeType::CountUp, 0.5f);
    RunFor(0.25f);
    const int shown = area->CurrGoodsCost();
    ASSERT_GT(shown, 100);
    ASSERT_LT(shown, 1000);

    area->ChangeGoodsValue(400, GoodsChangeType::CountUp, 0.5f);
    EXPECT_EQ(area->CurrGoodsCost(), shown);
    Frames(1);
    // on its way from the shown number down to 400: neither from 0 nor from the old target
    EXPECT_LE(area->CurrGoodsCost(), shown);
    EXPECT_GT(area->CurrGoodsCost(), shown - (shown - 400) / 4);
    RunFor(0.25f);
    EXPECT_GT(area->CurrGoodsCost(), 400);  // the second count has its own full time
    RunFor(0.25f);
    Frames(1);
    EXPECT_EQ(area->CurrGoodsCost(), 400);
    RunFor(1);
    EXPECT_EQ(area->CurrGoodsCost(), 400);  // the first count never comes back
}

TEST_F(GoodsAreaTest, OncePunchScaleShowsTheAmountAtOnceAndPunchesTheText) {
    area->InitGoodsArea(10);
    area->ChangeGoodsValue(500, GoodsChangeType::CountUp, 0.5f);
    RunFor(0.1f);
    area->ChangeGoodsValue(30, GoodsChangeType::OncePunchScale, 0.4f);
    EXPECT_EQ(area->CurrGoodsCost(), 30);
    RunFor(0.1f);
    EXPECT_EQ(area->CurrGoodsCost(), 30);  // the count it replaced is gone
    EXPECT_NE(area->goodsText->LocalScale().x, 1.f);
    // a second punch while one runs finishes the first: the text ends at scale 1
    area->ChangeGoodsValue(31, GoodsChangeType::OncePunchScale, 0.4f);
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(area->goodsText->LocalScale().x, 1.f);
    EXPECT_EQ(area->goodsText->GetText(), "31");
}

}  // namespace
}  // namespace KQ::Test
