// What the two menus look like: each is drawn by the software renderer over a plain backdrop
// and written as a PNG (into $BLOCKYARD_SHOTS when set, else a temporary folder) to look at;
// each part is checked where the layout puts it: the knobs in the colour and on the side of
// their state, the light panel, the buttons in their places and their captions inside their boxes.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "lib/GameUtil.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundManager.h"
#include "ui/ShotFixture.h"
#include "ui/UiTestFixture.h"
#include "ui/popup/MenuPopups.h"
#include "ui/scene/HudShots.h"

namespace KQ::Test {
namespace {

namespace fs = std::filesystem;
using engine::Color;
using KQ::UI::PopupType;
using KQ::UI::SettingPopup;

class MenuLookTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Screen::SetSize(540, 960);
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
        if (user.userSoundInfo) user.userSoundInfo->bgmOn = false;  // no music to synthesise
        KQ::SoundManager::Instance()->InitSoundManager();
        mgr = KQ::UI::PopupManager::Instance();
        mgr->CreatePopupLayer(Root());
        menus = KQ::UI::MenuPopups::Register(*mgr);
        mgr->InitPopupManager();
        engine::Engine::Get().SetDrawEnabled(true);
    }
    void TearDown() override {
        engine::PrefStore::Install(nullptr);
        UiTest::TearDown();
    }
    static auto Is(const char* hex) {
        return [c = KQ::Util::GameUtil::HexToColor(hex)](Color p) { return Near(p, c, 0.06f); };
    }
    static bool White(Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }

    KQ::UI::PopupManager* mgr = nullptr;
    KQ::UI::MenuPopups::Menus menus;
    Shots shots{"blockyard-menus"};
};

TEST_F(MenuLookTest, TheSettingsShowEachKnobInTheColourOfItsState) {
    // music off (switch on, grey knob on the left), effects on (orange knob on the right)
    KQ::SoundManager::Instance()->SetSound(KQ::SoundType::Bgm, false);
    mgr->ShowPopup(PopupType::SettingPopup);
    RunFor(0.6f);
    shots.Shoot("settings");
    const SettingPopup& p = *menus.setting;
    const auto knobOff = Is(SettingPopup::kKnobOffSoundColor), knobOn = Is(SettingPopup::kKnobOnSoundColor);
    for (engine::Node* n : {static_cast<engine::Node*>(p.panel), static_cast<engine::Node*>(p.bgmCircleImage),
                            static_cast<engine::Node*>(p.soundCircleImage)})
        EXPECT_DRAWS_ITS_RECT(shots, *n, 2);
    EXPECT_TRUE(knobOff(shots.CentreOf(*p.bgmCircleImage)));
    EXPECT_TRUE(knobOn(shots.CentreOf(*p.soundCircleImage)));
    EXPECT_EQ(shots.CountIn(*p.bgmCircleImage, knobOn), 0);
    EXPECT_EQ(shots.CountIn(*p.soundCircleImage, knobOff), 0);
    EXPECT_LT(p.bgmCircleImage->TransformPoint({0, 0}).x, p.bgmToggle->TransformPoint({0, 0}).x);
    EXPECT_GT(p.soundCircleImage->TransformPoint({0, 0}).x, p.sfxToggle->TransformPoint({0, 0}).x);
    // the panel is light where nothing lies on it, just inside its top-left corner
    const PixelBox panel = Shots::RectOf(*p.panel);
    EXPECT_TRUE(Is("#FFF7EA")(shots.shot.GetPixel(panel.x0 + 30, panel.y1 - 30)));
    EXPECT_TEXT_IN_ITS_BOX(shots, *p.titleText, 1, 0.f);
    EXPECT_TEXT_IN_ITS_BOX(shots, *p.versionText, 1, 0.f);
}

TEST_F(MenuLookTest, ThePauseMenuShowsItsButtonsWithWhiteCaptions) {
    mgr->ShowPopup(PopupType::PausePopup);
    RunFor(0.6f);
    shots.Shoot("pause");
    const KQ::UI::PausePopup& p = *menus.pause;
    // no toy list in this build: no toy button, and the settings take its row
    EXPECT_TRUE(shots.DrawnBy(*p.toyButton).Empty());
    EXPECT_EQ(Shots::RectOf(*p.settingButton).Width(), Shots::RectOf(*p.homeButton).Width());
    for (auto* b : {p.resumeButton, p.restartButton, p.homeButton, p.settingButton}) {
        SCOPED_TRACE(b->Name());
        // the button fills its place, in its colour at its left end, with a white caption in its box
        EXPECT_DRAWS_ITS_RECT(shots, *b, 2);
        const PixelBox r = Shots::RectOf(*b);
        EXPECT_TRUE(
            Near(shots.shot.GetPixel(r.x0 + 6, static_cast<int>(r.CentreY())), b->button->GetColor(), 0.06f));
        auto* caption = b->FindInChildren<engine::Text>();
        ASSERT_NE(caption, nullptr);
        EXPECT_TEXT_IN_ITS_BOX(shots, *caption, 1, 0.f);
        EXPECT_GT(shots.Find(Shots::RectOf(*caption), White).count, 100) << "the caption is white";
    }
    const PixelBox resume = Shots::RectOf(*p.resumeButton);
    EXPECT_TRUE(Is("#FF970D")(shots.shot.GetPixel(resume.x0 + 6, static_cast<int>(resume.CentreY()))));
}

}  // namespace
}  // namespace KQ::Test
