#include "engine/PrefStore.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundManager.h"
#include "ui/UiTestFixture.h"

namespace {

using KQ::EffectSound;
using KQ::SoundManager;

class SoundManagerTest : public KQ::Test::UiTest {};

TEST_F(SoundManagerTest, EveryEffectHasAClipNamedAfterIt) {
    const std::pair<EffectSound, const char*> cases[] = {
        {EffectSound::Boom_2, "Boom_2"},       {EffectSound::ButtonClick, "ButtonClick"},
        {EffectSound::LandBlock, "LandBlock"}, {EffectSound::SpawnBoomBlock_2, "SpawnBoomBlock_2"},
        {EffectSound::ToastCoin, "ToastCoin"},
    };
    for (auto [s, name] : cases) {
        ASSERT_NE(SoundManager::Instance()->GetEffectClip(s), nullptr) << name;
        EXPECT_EQ(SoundManager::Instance()->GetEffectClip(s)->name, name);
    }
    EXPECT_EQ(static_cast<int>(EffectSound::ToastCoin), KQ::EffectSoundCount - 1);
}

TEST_F(SoundManagerTest, DelayedEffectsPlayLaterInRequestOrder) {
    auto* sm = SoundManager::Instance();
    sm->PlayEffect(EffectSound::LineClear, 0.5f);
    sm->PlayEffect(EffectSound::ScoreText, 0.25f);
    sm->PlayEffect(EffectSound::ButtonClick);
    EXPECT_EQ(audio->PlayedEffects(), std::vector<std::string>{"ButtonClick"});
    RunFor(0.3f);
    // the oldest waiting effect plays when the first delay is over
    EXPECT_EQ(audio->PlayedEffects(), (std::vector<std::string>{"ButtonClick", "LineClear"}));
    RunFor(0.3f);
    EXPECT_EQ(audio->PlayedEffects(), (std::vector<std::string>{"ButtonClick", "LineClear", "ScoreText"}));
}

TEST_F(SoundManagerTest, EffectsSwitchedOffPlayAndQueueNothing) {
    auto* sm = SoundManager::Instance();
    sm->PlayEffect(EffectSound::LineClear, 0.25f);
    sm->SetSound(KQ::SoundType::SFX, false);
    sm->PlayEffect(EffectSound::ButtonClick);
    sm->PlayEffect(EffectSound::ScoreText, 0.1f);
    RunFor(0.5f);
    // the effect asked for while on still plays; nothing asked for while off does
    EXPECT_EQ(audio->PlayedEffects(), std::vector<std::string>{"LineClear"});
    sm->SetSound(KQ::SoundType::SFX, true);
    sm->PlayEffect(EffectSound::LandBlock, 0.1f);
    RunFor(0.2f);
    EXPECT_EQ(audio->PlayedEffects(), (std::vector<std::string>{"LineClear", "LandBlock"}));
}

TEST_F(SoundManagerTest, MusicFollowsItsSwitchWithoutRestarting) {
    auto* sm = SoundManager::Instance();
    sm->ApplySetting();
    sm->PlayBGM();
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicStarts(), 1);
    // flipping the effects switch applies the music switch again: playing music keeps playing
    sm->SetSound(KQ::SoundType::SFX, false);
    sm->SetSound(KQ::SoundType::SFX, true);
    EXPECT_EQ(audio->MusicStarts(), 1);
    sm->SetSound(KQ::SoundType::Bgm, false);
    EXPECT_FALSE(audio->IsMusicPlaying());
    sm->PlayBGM();
    sm->SetSound(KQ::SoundType::SFX, true);
    EXPECT_FALSE(audio->IsMusicPlaying());
    sm->SetSound(KQ::SoundType::Bgm, true);
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicStarts(), 2);
}

TEST_F(SoundManagerTest, PauseAndResumeOnlyWhileMusicIsOn) {
    auto* sm = SoundManager::Instance();
    sm->PlayBGM();
    sm->PauseBGM();
    EXPECT_TRUE(audio->IsMusicPaused());
    sm->ResumeBGM();
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicStarts(), 1);
    sm->SetSound(KQ::SoundType::Bgm, false);
    sm->ResumeBGM();
    sm->PlayBGM();
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicStarts(), 1);
}

TEST_F(SoundManagerTest, InitMakesEveryEffectAndTheMusicClip) {
    auto* sm = SoundManager::Instance();
    sm->InitSoundManager();
    ASSERT_NE(sm->GetBgmClip(), nullptr);
    EXPECT_FALSE(sm->GetBgmClip()->samples.empty());
    for (int i = 0; i < KQ::EffectSoundCount; ++i) {
        const auto& clip = sm->GetEffectClip(static_cast<EffectSound>(i));
        ASSERT_NE(clip, nullptr);
        EXPECT_FALSE(clip->samples.empty()) << clip->name;
    }
    // an emptied entry plays nothing
    sm->SetEffectClip(EffectSound::GameOver, nullptr);
    sm->PlayEffect(EffectSound::GameOver);
    EXPECT_TRUE(audio->PlayedEffects().empty());
}

TEST_F(SoundManagerTest, SwitchesLiveInTheSavedUserRecord) {
    engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
    KQ::GameDataManager2::Instance()->InitGameDataManager2();
    auto* sm = SoundManager::Instance();
    sm->InitSoundManager();
    // a fresh install has music and effects on, and init does not start the music
    EXPECT_TRUE(sm->IsBGMOn());
    EXPECT_TRUE(sm->IsSFXOn());
    EXPECT_FALSE(audio->IsMusicPlaying());
    sm->SetSound(KQ::SoundType::Bgm, false);
    sm->SetSound(KQ::SoundType::SFX, false);

    // next start: the managers come up again from the stored record
    KQ::Util::SingletonRegistry::ResetAllForTests();
    KQ::GameDataManager2::Instance()->InitGameDataManager2();
    sm = SoundManager::Instance();
    sm->InitSoundManager();
    EXPECT_FALSE(sm->IsBGMOn());
    EXPECT_FALSE(sm->IsSFXOn());
    sm->ApplySetting();
    sm->PlayEffect(EffectSound::ButtonClick);
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_TRUE(audio->PlayedEffects().empty());
}

}  // namespace
