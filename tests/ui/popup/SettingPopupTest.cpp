// The settings dialog: its switches store and apply the sound settings, the knobs follow them,
// and the version label shows the build's version.
#include <nlohmann/json.hpp>

#include "engine/PrefStore.h"
#include "lib/GameUtil.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundManager.h"
#include "ui/UiTestFixture.h"
#include "ui/popup/MenuPopups.h"
#include "ui/scene/HudShots.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;
using KQ::UI::SettingPopup;

// Drives the settings dialog with taps and compares the toggle, the knob's colour, the sound
// manager with its audio output, and the JSON in the preference store, which must agree on one
// setting. The toggles read inverted: IsOn() means that sound is switched off. SetUp starts from
// an empty memory store, which gives both sounds on, and Open() shows the dialog and empties the
// audio log, so the tests count only the effects their own steps cause.
class SettingPopupTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // Goes in before the managers are initialised, so what they load and save belongs to this
        // test alone. TearDown removes it by installing null.
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        sound = KQ::SoundManager::Instance();
        sound->InitSoundManager();
        sound->WaitForSounds();
        sound->ApplySetting();
        mgr = KQ::UI::PopupManager::Instance();
        mgr->CreatePopupLayer(Root());
        popup = KQ::UI::MenuPopups::Register(*mgr).setting;
        mgr->InitPopupManager();
    }
    void TearDown() override {
        engine::PrefStore::Install(nullptr);
        UiTest::TearDown();
    }
    void Open() {
        mgr->ShowPopup(PopupType::SettingPopup);
        RunFor(0.5f);
        ASSERT_TRUE(popup->isShown());
        // Drops whatever sounded while the dialog opened; the click counts below rely on starting
        // from zero.
        audio->ClearLog();
    }
    /// The sound switches as the store holds them now.
    static std::pair<bool, bool> StoredBgmSfx() {
        // Reads the stored text rather than the manager's cache, so a switch that changed only
        // memory would fail. The parser throws on text that isn't JSON, so the settings must have
        // been stored by now.
        const auto j = nlohmann::json::parse(engine::PrefStore::Current().GetString("UserInfo"));
        return {j["userSoundInfo"]["bgmOn"].get<bool>(), j["userSoundInfo"]["sfxOn"].get<bool>()};
    }
    static bool KnobIs(const engine::Image& knob, const char* hex) {
        // A tolerance of 0.01 per channel is about 2.5 steps of 255, much tighter than Near's
        // default of 0.08, which is meant for rendered pixels.
        return Near(knob.GetColor(), KQ::Util::GameUtil::HexToColor(hex), 0.01f);
    }

    KQ::SoundManager* sound = nullptr;
    KQ::UI::PopupManager* mgr = nullptr;
    SettingPopup* popup = nullptr;
};

TEST_F(SettingPopupTest, TheMusicSwitchStopsAndStartsTheMusicAndIsStored) {
    ASSERT_TRUE(audio->IsMusicPlaying());
    Open();
    // Music is playing, yet the toggle is off: its "on" position stands for muted.
    EXPECT_FALSE(popup->bgmToggle->IsOn());
    EXPECT_TRUE(KnobIs(*popup->bgmCircleImage, SettingPopup::kKnobOnSoundColor));

    Tap(CentreOf(*popup->bgmToggle));
    EXPECT_TRUE(popup->bgmToggle->IsOn());
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_FALSE(sound->IsBGMOn());
    // The pair is music first, effects second, so this also shows that the effects setting was
    // left alone.
    EXPECT_EQ(StoredBgmSfx(), std::make_pair(false, true));
    EXPECT_TRUE(KnobIs(*popup->bgmCircleImage, SettingPopup::kKnobOffSoundColor));

    Tap(CentreOf(*popup->bgmToggle));
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(StoredBgmSfx(), std::make_pair(true, true));
    EXPECT_TRUE(KnobIs(*popup->bgmCircleImage, SettingPopup::kKnobOnSoundColor));
    EXPECT_EQ(EffectCount("ButtonClick"), 0) << "the music switch makes no click";
    EXPECT_TRUE(popup->isShown());
}

TEST_F(SettingPopupTest, TheEffectsSwitchMutesEffectsAndClicksOnlyWhenTurnedOn) {
    Open();
    // Kept because IsMusicPlaying() can't tell music that ran on from music that was stopped and
    // started again.
    const int musicStarts = audio->MusicStarts();
    Tap(CentreOf(*popup->sfxToggle));
    EXPECT_TRUE(popup->sfxToggle->IsOn());
    EXPECT_TRUE(KnobIs(*popup->soundCircleImage, SettingPopup::kKnobOffSoundColor));
    EXPECT_EQ(StoredBgmSfx(), std::make_pair(true, false));
    EXPECT_TRUE(audio->IsMusicPlaying()) << "the music is left as it was";
    sound->PlayEffect(KQ::EffectSound::LineClear);
    // Empty covers two things: the tap that muted effects made no click, and the LineClear request
    // made while muted was dropped.
    EXPECT_TRUE(audio->PlayedEffects().empty());

    Tap(CentreOf(*popup->sfxToggle));
    EXPECT_FALSE(popup->sfxToggle->IsOn());
    EXPECT_TRUE(KnobIs(*popup->soundCircleImage, SettingPopup::kKnobOnSoundColor));
    EXPECT_EQ(StoredBgmSfx(), std::make_pair(true, true));
    // Exactly one entry: the click of the tap that turned effects back on. The muted LineClear
    // isn't played late.
    EXPECT_EQ(audio->PlayedEffects(), std::vector<std::string>{"ButtonClick"});
    EXPECT_EQ(audio->MusicStarts(), musicStarts) << "the music is not restarted";
}

TEST_F(SettingPopupTest, OpeningShowsTheStoredSettings) {
    const struct {
        bool bgmOn, sfxOn;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bgm " << c.bgmOn << " sfx " << c.sfxOn);
        // The settings change behind the closed dialog, and the same dialog object is reopened for
        // the next case, so it has to refresh its toggles and knobs at each opening rather than
        // keep those of the case before.
        sound->SetSound(KQ::SoundType::Bgm, c.bgmOn);
        sound->SetSound(KQ::SoundType::SFX, c.sfxOn);
        Open();
        EXPECT_EQ(popup->bgmToggle->IsOn(), !c.bgmOn);
        EXPECT_EQ(popup->sfxToggle->IsOn(), !c.sfxOn);
        EXPECT_TRUE(KnobIs(*popup->bgmCircleImage,
                           c.bgmOn ? SettingPopup::kKnobOnSoundColor : SettingPopup::kKnobOffSoundColor));
        EXPECT_TRUE(KnobIs(*popup->soundCircleImage,
                           c.sfxOn ? SettingPopup::kKnobOnSoundColor : SettingPopup::kKnobOffSoundColor));
        // showing the settings changes none of them
        EXPECT_EQ(StoredBgmSfx(), std::make_pair(c.bgmOn, c.sfxOn));
        EXPECT_EQ(audio->IsMusicPlaying(), c.bgmOn);
        Tap(CentreOf(*popup->closeButton));
        RunFor(0.5f);
        // The next round opens the dialog again, so it must have left the stack by now.
        ASSERT_TRUE(mgr->PopupStack().empty());
    }
}

TEST_F(SettingPopupTest, TheVersionLabelShowsTheBuildsVersion) {
    // The dialog is never opened here: the label must already be filled once SetUp has registered
    // and initialised it.
    EXPECT_EQ(popup->versionText->GetText(), std::string("Ver. ") + BLOCKYARD_BUILD_VERSION);
}

}  // namespace
}  // namespace KQ::Test
