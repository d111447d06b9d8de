#include "services/sound/SoundManager.h"

#include "ui/UiTestFixture.h"

namespace {

using KQ::EffectSound;
using KQ::SoundManager;

class SoundManagerTest : public KQ::Test::UiTest {};

TEST_F(SoundManagerTest, EveryEffectHasAClipNamedAfterIt) {
    const std::pair<EffectSound, const char*> cases[] = {
        {EffectSound::Boom_2, "Boom_2"},         {EffectSound::ButtonClick, "ButtonClick"},
        {EffectSound::LandBlock, "LandBlock"},   {EffectSound::SpawnBoomBlock_2, "SpawnBoomBlock_2"},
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

}  // namespace
