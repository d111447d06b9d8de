// What the counters and the toast look like: each is drawn by the software renderer and written
// as a PNG (into $BLOCKYARD_SHOTS when set, else a temporary folder) to look at, and a few
// pixels are checked: the gold coin, the blue block, white digits and text on dark bands.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Canvas.h"
#include "engine/Resources.h"
#include "engine/headless/OffscreenRenderer.h"
#include "lib/GameUtil.h"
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
        const char* env = std::getenv("BLOCKYARD_SHOTS");
        dir = env ? fs::path(env) : fs::path(testing::TempDir()) / "blockyard-goods";
        fs::create_directories(dir);
    }

    /// Draws the frame, writes it as `name`.png and keeps it for pixel checks.
    void Shoot(const std::string& name) {
        engine::DrawList list;
        engine::Engine::Get().BuildDrawList(list);
        ASSERT_TRUE(shot.Ok()) << shot.Error();
        shot.SetClearColor(Color::Hex(0x35508F));
        shot.Render(list);
        ASSERT_TRUE(shot.SavePng((dir / (name + ".png")).string()));
    }
    /// Pixels inside the node's rectangle that pass `test`.
    template <class Test>
    int CountIn(const engine::Node& n, Test test) const {
        const engine::RectF r = n.LocalRect();
        const engine::Vec2 a = n.TransformPoint({r.x, r.y});
        const engine::Vec2 b = n.TransformPoint({r.x + r.width, r.y + r.height});
        int count = 0;
        for (int y = static_cast<int>(a.y); y < static_cast<int>(b.y); ++y)
            for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x)
                count += test(shot.GetPixel(x, y));
        return count;
    }
    static bool Gold(Color c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.4f; }
    static bool Blue(Color c) { return c.b > 0.85f && c.r < 0.55f; }
    static bool White(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }

    engine::Canvas* canvas = nullptr;
    fs::path dir;
    engine::headless::OffscreenRenderer shot{540, 960};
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
    Shoot("coin-area");

    EXPECT_GT(CountIn(*bar->coinArea->iconImageTrs, Gold), 200);
    EXPECT_GT(CountIn(*bar->blockArea->iconImageTrs, Blue), 200);
    EXPECT_GT(CountIn(*bar->coinArea->goodsText, White), 30);
    EXPECT_GT(CountIn(*bar->blockArea->goodsText, White), 30);
    EXPECT_GT(CountIn(*spend->iconImageTrs, Gold), 100);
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
        Shoot("toast-" + name);
        const int white = CountIn(*toast->descLocalize, White);
        EXPECT_GT(white, 150);
        // the band behind the text is dark where no letter is
        const engine::Vec2 edge = toast->TransformPoint({-440, 0});
        const Color band = shot.GetPixel(static_cast<int>(edge.x), static_cast<int>(edge.y));
        EXPECT_LT(band.r + band.g + band.b, 0.6f);
        toast->SkipToast();
        RunFor(0.5f);
    }
    Shoot("toast-gone");
    EXPECT_EQ(CountIn(*toast->descLocalize, White), 0);
}

}  // namespace
}  // namespace KQ::Test
