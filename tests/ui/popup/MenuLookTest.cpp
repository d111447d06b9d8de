// What the two menus look like: each is drawn by the software renderer over a plain backdrop
// and written as a PNG (into $BLOCKYARD_SHOTS when set, else a temporary folder) to look at;
// a few pixels are checked: the knobs' colours, the light panel and the white button captions.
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
    const int knobArea = shots.CountIn(*p.bgmCircleImage, [](Color) { return 1; });
    EXPECT_GT(shots.CountIn(*p.bgmCircleImage, Is(SettingPopup::kKnobOffSoundColor)), knobArea / 2);
    EXPECT_EQ(shots.CountIn(*p.bgmCircleImage, Is(SettingPopup::kKnobOnSoundColor)), 0);
    EXPECT_GT(shots.CountIn(*p.soundCircleImage, Is(SettingPopup::kKnobOnSoundColor)), knobArea / 2);
    EXPECT_LT(p.bgmCircleImage->TransformPoint({0, 0}).x, p.bgmToggle->TransformPoint({0, 0}).x);
    EXPECT_GT(p.soundCircleImage->TransformPoint({0, 0}).x, p.sfxToggle->TransformPoint({0, 0}).x);
    EXPECT_GT(shots.CountIn(*p.panel, Is("#FFF7EA")), 0);
}

TEST_F(MenuLookTest, ThePauseMenuShowsItsButtonsWithWhiteCaptions) {
    mgr->ShowPopup(PopupType::PausePopup);
    RunFor(0.6f);
    shots.Shoot("pause");
    const KQ::UI::PausePopup& p = *menus.pause;
    for (auto* b : {p.resumeButton, p.restartButton, p.homeButton, p.toyButton, p.settingButton}) {
        SCOPED_TRACE(b->Name());
        EXPECT_GT(shots.CountIn(*b, White), 200) << "caption and icon";
        EXPECT_GT(shots.CountIn(*b, Is("#FFF7EA")), 0) << "the panel shows at the corners of the button";
    }
    EXPECT_GT(shots.CountIn(*p.resumeButton, Is("#FF970D")), 5000);
}

}  // namespace
}  // namespace KQ::Test
