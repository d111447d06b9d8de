// What the counters and the toast look like: each is drawn by the software renderer and written
// as a PNG (into $BLOCKYARD_SHOTS when set, else a temporary folder) to look at, and each part is
// checked where the layout puts it: the gold coin and the blue block fill their icons' places,
// the white digits and messages stay inside their text boxes, over dark bands.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Canvas.h"
#include "engine/Resources.h"
#include "lib/GameUtil.h"
#include "ui/ShotFixture.h"
#include "ui/UiTestFixture.h"
#include "ui/goods/BottomCoinArea.h"
#include "ui/goods/GoodsBar.h"
#include "ui/goods/InfoToast.h"

namespace KQ::Test {
namespace {

namespace fs = std::filesystem;
using engine::Color;

class GoodsLookTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        canvas = Root().AddChild<engine::Canvas>("Canvas", engine::Vec2{1080, 1920},
                                                 KQ::Util::GameUtil::GetScaleMatch());
    }

    static bool Gold(Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; }
    static bool Blue(Color c) { return c.b > 0.85f && c.r < 0.55f; }
    static bool White(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }

    engine::Canvas* canvas = nullptr;
    Shots shots{"blockyard-goods"};
};

TEST_F(GoodsLookTest, TheCountersShowAGoldCoinABlueBlockAndWhiteDigits) {
    auto* bar = static_cast<KQ::UI::GoodsBar*>(canvas->Adopt(KQ::UI::GoodsBar::Create()));
    bar->SetAnchoredPosition({0, 860});
    bar->PreInit();
    bar->InitGoodsBar(1250, 36);
    auto* spend = static_cast<KQ::Logic::BottomCoinArea*>(canvas->Adopt(KQ::Logic::BottomCoinArea::Create()));
    spend->SetAnchoredPosition({0, -640});
    spend->PreInit();
    spend->InitGoodsArea(1220, 1250);
    bar->coinArea->ChangeGoodsValue(1220, KQ::UI::GoodsChangeType::CountUp, 0.5f);
    RunFor(0.25f);  // the shared counter mid-count, the spend toast dropping in
    shots.Shoot("coin-area");

    // each icon fills its own place (its picture keeps a thin margin) in its colour
    struct Icon {
        engine::Node* icon;
        bool (*colour)(Color);
    };
    for (const Icon& i : {Icon{bar->coinArea->iconImageTrs, Gold}, Icon{bar->blockArea->iconImageTrs, Blue},
                          Icon{spend->iconImageTrs, Gold}}) {
        EXPECT_DRAWS_ITS_RECT(shots, *i.icon, 4);
        const PixelBox place = Shots::RectOf(*i.icon), coloured = shots.Find(place, i.colour);
        EXPECT_TRUE(coloured.Matches(place, 6)) << coloured << " in " << place;
        EXPECT_GT(coloured.count, place.count / 4) << coloured;
    }
    EXPECT_TRUE(Blue(shots.CentreOf(*bar->blockArea->iconImageTrs)));
    // the digits are white and inside their boxes, right of the icons
    for (auto* area :
         {static_cast<KQ::UI::GoodsArea*>(bar->coinArea), static_cast<KQ::UI::GoodsArea*>(bar->blockArea)}) {
        EXPECT_TEXT_IN_ITS_BOX(shots, *area->goodsText, 1, 0.f);
        const PixelBox digits = shots.Find(Shots::RectOf(*area->goodsText), White);
        EXPECT_GT(digits.count, 30);
        EXPECT_GE(digits.x0, Shots::RectOf(*area->iconImageTrs).x1);
    }
}

TEST_F(GoodsLookTest, EachToastIsADarkBandWithItsMessageInWhite) {
    auto* toast = static_cast<KQ::UI::InfoToast*>(canvas->Adopt(KQ::UI::InfoToast::Create()));
    toast->PreInit();
    toast->Init();
    for (const auto type : {KQ::UI::InfoToastType::EmptyItem, KQ::UI::InfoToastType::ItemTutorial,
                            KQ::UI::InfoToastType::NotEnoughBlock}) {
        const std::string name(KQ::UI::InfoToastTypeName(type));
        SCOPED_TRACE(name);
        toast->ShowInfoToast(type);
        RunFor(0.5f);
        shots.Shoot("toast-" + name);
        // the message is white, inside its box and centred on the band
        EXPECT_TEXT_IN_ITS_BOX(shots, *toast->descLocalize, 1, 0.2f);
        const PixelBox box = Shots::RectOf(*toast->descLocalize);
        const PixelBox white = shots.Find(box, White);
        EXPECT_GT(white.count, 150);
        EXPECT_NEAR(white.CentreX(), box.CentreX(), 6) << white;
        // the band behind the text is dark where no letter is
        const engine::Vec2 edge = toast->TransformPoint({-440, 0});
        const Color band = shots.shot.GetPixel(static_cast<int>(edge.x), static_cast<int>(edge.y));
        EXPECT_LT(band.r + band.g + band.b, 0.6f);
        toast->SkipToast();
        RunFor(0.5f);
    }
    shots.Shoot("toast-gone");
    EXPECT_TRUE(shots.DrawnBy(*toast).Empty()) << "the toast leaves nothing on screen";
}

}  // namespace
}  // namespace KQ::Test
