/*
 * Drives the sound manager against an audio device that records what is played, with the clock
 * advanced frame by frame. Clips are made by a worker, so tests that need them finished wait for
 * it, while others hold the music back with a source they control. They check the order of delayed
 * effects, how the music follows its switch, pause and resume, and that the switches survive a
 * restart. A music source must outlive the manager's worker, which is why managers are reset
 * before their source goes.
 */
#include <condition_variable>
#include <mutex>
#include <stop_token>

#include "engine/PrefStore.h"
#include "engine/Random.h"
#include "save/GameDataManager2.h"
#include "services/sound/SoundManager.h"
#include "services/sound/SoundSynth.h"
#include "ui/UiTestFixture.h"

namespace {

using KQ::EffectSound;
using KQ::SoundManager;

class SoundManagerTest : public KQ::Test::UiTest {
  protected:
    /// The manager with every sound made.
    static SoundManager* Ready() {
        auto* sm = SoundManager::Instance();
        sm->InitSoundManager();
        // With the music already made, a later PlayBGM starts it at once instead of on some
        // following frame.
        sm->WaitForSounds();
        return sm;
    }
};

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
    // ToastCoin being the last value, with the count one above it, is what lets the loops below
    // cast 0 to EffectSoundCount - 1 to effects.
    EXPECT_EQ(static_cast<int>(EffectSound::ToastCoin), KQ::EffectSoundCount - 1);
}

// A delay decides when something plays, not which effect it is. Here the 0.25 s delay of ScoreText
// ends first, yet LineClear plays because it was asked for first; ScoreText follows when the 0.5 s
// delay ends.
TEST_F(SoundManagerTest, DelayedEffectsPlayLaterInRequestOrder) {
    auto* sm = SoundManager::Instance();
    sm->PlayEffect(EffectSound::LineClear, 0.5f);
    sm->PlayEffect(EffectSound::ScoreText, 0.25f);
    sm->PlayEffect(EffectSound::ButtonClick);
    EXPECT_EQ(audio->PlayedEffects(), std::vector<std::string>{"ButtonClick"});
    // Rounds to 19 frames, about 0.297 s: past the first delay and short of the second. The next
    // run brings the total to about 0.594 s, past both.
    RunFor(0.3f);
    // the oldest waiting effect plays when the first delay is over
    EXPECT_EQ(audio->PlayedEffects(), (std::vector<std::string>{"ButtonClick", "LineClear"}));
    RunFor(0.3f);
    EXPECT_EQ(audio->PlayedEffects(), (std::vector<std::string>{"ButtonClick", "LineClear", "ScoreText"}));
}

TEST_F(SoundManagerTest, EffectsSwitchedOffPlayAndQueueNothing) {
    auto* sm = SoundManager::Instance();
    // The switch counts at the moment of the request, so turning effects off afterwards does not
    // cancel this one.
    sm->PlayEffect(EffectSound::LineClear, 0.25f);
    sm->SetSound(KQ::SoundType::SFX, false);
    sm->PlayEffect(EffectSound::ButtonClick);
    sm->PlayEffect(EffectSound::ScoreText, 0.1f);
    RunFor(0.5f);
    // the effect asked for while on still plays; nothing asked for while off does
    EXPECT_EQ(audio->PlayedEffects(), std::vector<std::string>{"LineClear"});
    sm->SetSound(KQ::SoundType::SFX, true);
    // Also shows that the queue is empty: a ScoreText left over from the time effects were off
    // would be older and play in place of LandBlock.
    sm->PlayEffect(EffectSound::LandBlock, 0.1f);
    RunFor(0.2f);
    EXPECT_EQ(audio->PlayedEffects(), (std::vector<std::string>{"LineClear", "LandBlock"}));
}

TEST_F(SoundManagerTest, MusicFollowsItsSwitchWithoutRestarting) {
    auto* sm = Ready();
    sm->ApplySetting();
    // ApplySetting has already started the music, so this second request must leave the count of
    // starts at 1.
    sm->PlayBGM();
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicStarts(), 1);
    // flipping the effects switch applies the music switch again: playing music keeps playing
    sm->SetSound(KQ::SoundType::SFX, false);
    sm->SetSound(KQ::SoundType::SFX, true);
    EXPECT_EQ(audio->MusicStarts(), 1);
    sm->SetSound(KQ::SoundType::Bgm, false);
    EXPECT_FALSE(audio->IsMusicPlaying());
    // Neither a direct request nor the other switch being applied may bring the music back while
    // its own switch is off.
    sm->PlayBGM();
    sm->SetSound(KQ::SoundType::SFX, true);
    EXPECT_FALSE(audio->IsMusicPlaying());
    sm->SetSound(KQ::SoundType::Bgm, true);
    EXPECT_TRUE(audio->IsMusicPlaying());
    // Switching off stops the music for good, so switching on counts as a second start, unlike a
    // resume after a pause.
    EXPECT_EQ(audio->MusicStarts(), 2);
}

TEST_F(SoundManagerTest, PauseAndResumeOnlyWhileMusicIsOn) {
    auto* sm = Ready();
    sm->PlayBGM();
    sm->PauseBGM();
    EXPECT_TRUE(audio->IsMusicPaused());
    sm->ResumeBGM();
    EXPECT_TRUE(audio->IsMusicPlaying());
    // Resuming continues the same playback, so no new start is counted.
    EXPECT_EQ(audio->MusicStarts(), 1);
    sm->SetSound(KQ::SoundType::Bgm, false);
    sm->ResumeBGM();
    sm->PlayBGM();
    EXPECT_FALSE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->MusicStarts(), 1);
}

TEST_F(SoundManagerTest, InitMakesEveryEffectAndTheMusicClip) {
    auto* sm = Ready();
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
    // UiTest leaves the preference store alone, so an empty one is installed here to make the
    // defaults those of a first run.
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
    // The reset dropped the managers but not the store, so the switches read below can only come
    // from the saved record. The data manager is initialised before the sound manager, as on the
    // first start.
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

// Music held back until the test lets it through, so a test decides when it is ready.
class HeldMusic {
  public:
    // The returned function runs on the manager's worker and captures `this`, so this object must
    // live until that worker has been joined.
    SoundManager::MusicSource Source() {
        return [this](const std::stop_token& stop) -> engine::AudioClipPtr {
            std::unique_lock<std::mutex> g(lock_);
            asked_ = true;
            cv_.notify_all();
            // This wait returns the predicate's value, so false means that a stop was requested
            // while the music was still held. The null result then leaves the manager without a
            // clip.
            if (!cv_.wait(g, stop, [this] { return open_; })) {
                stopped_ = true;
                return nullptr;
            }
            return clip_;
        };
    }
    void Release() {
        // The flag changes under the lock, so a worker between testing it and going to sleep
        // cannot miss the wake-up.
        std::lock_guard<std::mutex> g(lock_);
        open_ = true;
        cv_.notify_all();
    }
    /// Blocks until the worker has asked for the music.
    void WaitUntilAsked() {
        std::unique_lock<std::mutex> g(lock_);
        cv_.wait(g, [this] { return asked_; });
    }
    bool Stopped() {
        std::lock_guard<std::mutex> g(lock_);
        return stopped_;
    }
    const engine::AudioClipPtr clip_ =
        std::make_shared<engine::AudioClip>(engine::AudioClip{"Main", 44100, {0.f, 0.5f}});

  private:
    std::mutex lock_;
    // The plain condition_variable has no wait that takes a stop token. Both the worker and the
    // test wait on this one, each for its own flag, hence notify_all.
    std::condition_variable_any cv_;
    bool open_ = false, asked_ = false, stopped_ = false;
};

class SoundManagerWaitTest : public SoundManagerTest {
  protected:
    void SetUp() override {
        SoundManagerTest::SetUp();
        sm = SoundManager::Instance();
        // Set before the manager is initialised, so the held music is made rather than the
        // synthesised one.
        sm->SetMusicSource(held.Source());
        sm->InitSoundManager();
    }
    /// The music is made; it may start at the next frame.
    void Ready() {
        // Released first, because waiting for the sounds includes the music and would otherwise
        // never end.
        held.Release();
        sm->WaitForSounds();
    }

    // declared before the manager's tear-down, so the source outlives the worker
    HeldMusic held;
    SoundManager* sm = nullptr;
};

TEST_F(SoundManagerWaitTest, MusicAskedForBeforeItIsMadeStartsWhenReadyIfStillWanted) {
    struct Case {
        const char* what;
        // Runs after the music was asked for and before it is released; lambdas without captures
        // convert to this plain function pointer.
        void (*meanwhile)(SoundManager*);
        bool plays;
    };
    const Case cases[] = {
        {"asked for", [](SoundManager*) {}, true},
        {"switched off", [](SoundManager* s) { s->SetSound(KQ::SoundType::Bgm, false); }, false},
        {"switched off and on again",
         [](SoundManager* s) {
             s->SetSound(KQ::SoundType::Bgm, false);
             s->SetSound(KQ::SoundType::Bgm, true);
         },
         true},
        {"stopped", [](SoundManager* s) { s->StopBGM(); }, false},
        {"paused (the app went away)", [](SoundManager* s) { s->PauseBGM(); }, false},
        {"paused and resumed",
         [](SoundManager* s) {
             s->PauseBGM();
             s->ResumeBGM();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the manager made by the set-up or the previous round. `sm` is left dangling, so
        // the loop works with its own `s`.
        KQ::Util::SingletonRegistry::ResetAllForTests();
        HeldMusic music;
        auto* s = SoundManager::Instance();
        s->SetMusicSource(music.Source());
        s->InitSoundManager();
        s->ApplySetting();
        c.meanwhile(s);
        Frames(3);
        EXPECT_FALSE(audio->IsMusicPlaying());
        music.Release();
        s->WaitForSounds();
        EXPECT_EQ(s->GetBgmClip(), music.clip_);
        // Finished music starts from a frame, not from the worker, so one frame is enough to see
        // whether it is still wanted.
        Frames(1);
        EXPECT_EQ(audio->IsMusicPlaying(), c.plays);
        EXPECT_EQ(audio->MusicStarts(), c.plays ? 1 : 0);
        Frames(3);
        EXPECT_EQ(audio->MusicStarts(), c.plays ? 1 : 0) << "started once only";
        audio->StopMusic();
        // The device outlives the manager, so its record is cleared to let the next round count
        // starts from zero.
        audio->ClearLog();
        KQ::Util::SingletonRegistry::ResetAllForTests();  // before `music` goes
    }
}

TEST_F(SoundManagerWaitTest, MusicHeldBackWhilePausedStartsOnResumeAndReadyMusicAtOnce) {
    sm->PlayBGM();
    sm->PauseBGM();
    Ready();
    Frames(2);
    EXPECT_FALSE(audio->IsMusicPlaying());
    sm->ResumeBGM();
    EXPECT_TRUE(audio->IsMusicPlaying());
    // made music plays at once, without waiting for a frame
    sm->SetSound(KQ::SoundType::Bgm, false);
    sm->SetSound(KQ::SoundType::Bgm, true);
    EXPECT_TRUE(audio->IsMusicPlaying());
    // The resume was the first start; switching off and on made the second.
    EXPECT_EQ(audio->MusicStarts(), 2);
}

TEST_F(SoundManagerWaitTest, QuittingWhileTheMusicIsMadeStopsTheWorker) {
    sm->ApplySetting();
    // The worker must already be inside the source. Stopped earlier, it might never call it, and
    // the flag checked below would stay false.
    held.WaitUntilAsked();
    Frames(2);
    // the manager goes first (as at the end of a run): its worker is told to stop and joined
    KQ::Util::SingletonRegistry::ResetAllForTests();
    EXPECT_TRUE(held.Stopped());
    EXPECT_FALSE(audio->IsMusicPlaying());
    // the real synthesiser too: asked to stop, it gives up and keeps nothing
    auto* real = SoundManager::Instance();
    real->InitSoundManager();
    real->ApplySetting();
    KQ::Util::SingletonRegistry::ResetAllForTests();
    std::stop_source stop;
    stop.request_stop();
    // A token stopped beforehand makes the result independent of timing.
    EXPECT_EQ(KQ::SoundSynth::MakeMusic(stop.get_token()), nullptr);
}

TEST_F(SoundManagerTest, EveryClipHasTheSamplesOfTheSynthesiserWhoeverMadeIt) {
    // Both counters are taken before the manager makes any sound, to be compared at the end.
    const uint64_t rules = engine::Random::RulesDraws(), visual = engine::Random::VisualDraws();
    auto* sm = SoundManager::Instance();
    sm->InitSoundManager();
    // asked for while the worker is making them: the late ones are made here
    for (int i = KQ::EffectSoundCount - 1; i >= 0; --i) sm->PlayEffect(static_cast<EffectSound>(i));
    sm->WaitForSounds();
    for (int i = 0; i < KQ::EffectSoundCount; ++i) {
        const auto s = static_cast<EffectSound>(i);
        const auto& clip = sm->GetEffectClip(s);
        ASSERT_NE(clip, nullptr) << KQ::EffectSoundName(s);
        EXPECT_EQ(clip, KQ::SoundSynth::Effect(s)) << "one clip shared: " << KQ::EffectSoundName(s);
        // A clip made afresh must have equal samples, so it cannot matter whether the worker or
        // the caller made the shared one.
        EXPECT_EQ(clip->samples, KQ::SoundSynth::MakeEffect(s)->samples) << KQ::EffectSoundName(s);
    }
    ASSERT_NE(sm->GetBgmClip(), nullptr);
    EXPECT_EQ(sm->GetBgmClip()->samples, KQ::SoundSynth::MakeMusic()->samples);
    EXPECT_EQ(audio->PlayedEffects().size(), size_t(KQ::EffectSoundCount));
    // sounds draw from neither random stream, so they never change what is dealt
    EXPECT_EQ(engine::Random::RulesDraws(), rules);
    EXPECT_EQ(engine::Random::VisualDraws(), visual);
}

}  // namespace
