/*
 * Checks how effects are pooled, placed, timed and counted, by firing them through the manager and
 * stepping the fixture's clock. A fired effect is taken from the pool of its kind, plays on the
 * board layer or the popup layer, and goes back inactive once its time is up. The manager makes
 * its pools in PreInit, so a test that changes templates or skin data does so before calling
 * Start. Most checks look at pool and playing counts, while the later ones follow the animation of
 * single effects at chosen moments.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/StateDump.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"
#include "sdb/TestDefaultSkinData.h"
#include "sdb/UISkinData.h"
#include "services/effects/BoomLaserEffect.h"
#include "services/effects/BoomNewLaserEffect.h"
#include "services/effects/EffectManager.h"
#include "services/effects/ParticleEffect.h"
#include "services/effects/ScoreEffect.h"
#include "services/skin/SkinManager.h"
#include "ui/UiTestFixture.h"

namespace {

using engine::Vec2;
using KQ::EffectBase;
using KQ::EffectManager;
using KQ::EffectTemplates;
using KQ::EffectType;

// An effect that lives one second and whose test may knock it about while it plays.
class ProbeEffect : public EffectBase {
  public:
    ProbeEffect() : EffectBase("Probe") {}
    float GetEffectingTime() const override { return 1; }
};

// Has the form of a template entry, so a test can put it in _effectDictionary. An effectCount of 2
// makes the pool start with two copies and grow by two.
std::unique_ptr<EffectBase> MakeProbe() {
    auto e = std::make_unique<ProbeEffect>();
    e->effectCount = 2;
    return e;
}

// SetUp stops short of preparing the manager. Tests call Start themselves, which leaves room to
// see the manager unprepared or to change its inputs first.
class EffectManagerTest : public KQ::Test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        game = Root().AddChild<engine::Node>("Game");
        ui = Root().AddChild<engine::Node>("UI");
        // Gives the UI node a child that is there before the effect layer, so the order of drawing
        // can be checked.
        ui->AddChild<engine::Node>("PopupCanvas");
        manager = EffectManager::Instance();
    }
    void Start() {
        manager->CreateEffectLayers(*game, *ui);
        manager->PreInit();
    }
    // every effect object made so far, playing or waiting
    int Made() const {
        // Copies stay children of their layer while they wait, so the child counts cover idle and
        // playing ones alike.
        return int(manager->EffectsParent()->ChildCount() + manager->EffectsOnPopupParent()->ChildCount());
    }
    // Returns the first active effect of the kind, looking at the board layer before the popup
    // layer, or nullptr when none plays. With several of a kind playing, it need not be the one
    // fired last.
    EffectBase* Newest(EffectType type) const {
        // the pool hands out the copy returned last: find it as the playing one of that kind
        for (engine::Canvas* layer : {manager->EffectsParent(), manager->EffectsOnPopupParent()})
            for (const auto& c : layer->Children())
                if (auto* e = dynamic_cast<EffectBase*>(c.get());
                    e && e->ActiveSelf() && e->CurrentType() == type)
                    return e;
        return nullptr;
    }

    engine::Node* game = nullptr;
    engine::Node* ui = nullptr;
    EffectManager* manager = nullptr;
};

// All three ways of firing leave an entry in firedEffects, yet no layer, pool or child appears
// until PreInit.
TEST_F(EffectManagerTest, BeforePreInitFiringOnlyRecords) {
    manager->FireEffect(EffectType::BoomLaser_Effect, {10, 20}, 90);
    manager->PlayScoreEffect({1, 2}, 30);
    manager->FireOnBoardBlock({3, 4}, 0);
    ASSERT_EQ(manager->firedEffects.size(), 3u);
    EXPECT_EQ(manager->firedEffects[0].type, EffectType::BoomLaser_Effect);
    EXPECT_EQ(manager->firedEffects[0].rotation, 90);
    EXPECT_EQ(manager->firedEffects[1].type, EffectType::Score_Effect);
    EXPECT_EQ(manager->firedEffects[2].type, EffectType::Normal_Effect);
    EXPECT_EQ(manager->EffectsParent(), nullptr);
    EXPECT_EQ(manager->ChildCount(), 0u);
    // Updates have to run without layers or pools too.
    Frames(2);
}

TEST_F(EffectManagerTest, LayersSitOverTheirParentsAndTemplatesChooseTheirLayer) {
    Start();
    EXPECT_EQ(manager->EffectsParent()->Parent(), game);
    EXPECT_EQ(manager->EffectsOnPopupParent()->Parent(), ui);
    // Later children are drawn over earlier ones, so the layer has to be the last.
    EXPECT_EQ(ui->Children().back().get(), manager->EffectsOnPopupParent());  // drawn over the popups
    // Makes a loose copy of each template to learn its count, layer and name, then compares these
    // with what PreInit built. Pooled copies are named after the effect plus an index, so the
    // first one ends in 0.
    for (const auto& [type, make] : EffectTemplates::Defaults()) {
        auto probe = make();
        const int made = int(manager->GetPool(type)->GetCurPoolCount());
        EXPECT_EQ(made, probe->effectCount) << KQ::EffectTypeName(type);
        engine::Canvas* layer =
            probe->isOnPopupEffect ? manager->EffectsOnPopupParent() : manager->EffectsParent();
        EXPECT_NE(layer->Find(probe->Name() + "0"), nullptr) << KQ::EffectTypeName(type);
        EXPECT_FALSE(layer->Find(probe->Name() + "0")->ActiveSelf());
    }
    EXPECT_TRUE(manager->GetPool(EffectType::Piece_Effect) != nullptr);
    EXPECT_NE(manager->EffectsOnPopupParent()->Find("Piece_Effect0"), nullptr);
}

TEST_F(EffectManagerTest, WithoutLayersPreInitMakesThemUnderTheManagerAndTheyMoveWhenGiven) {
    manager->PreInit();
    ASSERT_NE(manager->EffectsParent(), nullptr);
    EXPECT_EQ(manager->EffectsParent()->Parent(), manager);
    // Fired before the layers move, so the move happens while an effect is playing.
    manager->FireEffect(EffectType::BoomLaser_Effect, {540, 960}, 0);
    auto* layer = manager->EffectsParent();
    manager->CreateEffectLayers(*game, *ui);
    EXPECT_EQ(manager->EffectsParent(), layer);  // the same layer, pools and playing effects with it
    EXPECT_EQ(layer->Parent(), game);
    EXPECT_EQ(manager->EffectsOnPopupParent()->Parent(), ui);
    RunFor(3.1f);
    EXPECT_EQ(manager->PlayingCount(EffectType::BoomLaser_Effect), 0);
    // The copy that played during the move is back among the four.
    EXPECT_EQ(manager->GetPool(EffectType::BoomLaser_Effect)->GetCurPoolCount(), 4);
}

// Every kind, fired more often than its pool holds: the pool grows by effectCount, nothing comes
// back early, and every copy is back once its time is up.
TEST_F(EffectManagerTest, PoolsGrowWhenDryAndEveryEffectReturnsAfterItsTime) {
    Start();
    for (const auto& [type, make] : EffectTemplates::Defaults()) {
        SCOPED_TRACE(std::string(KQ::EffectTypeName(type)));
        auto probe = make();
        probe->PreInit();
        const int count = probe->effectCount;
        const float life = probe->GetEffectingTime();
        probe.reset();
        auto* pool = manager->GetPool(type);
        // One more than the pool holds. With a count of 4, the fifth shot finds the pool dry, adds
        // 4 and takes one, which leaves 3 waiting. When all have returned, 8 wait.
        for (int i = 0; i < count + 1; ++i) manager->FireEffect(type, {540, 960}, 0);
        EXPECT_EQ(manager->PlayingCount(type), count + 1);
        EXPECT_EQ(pool->GetCurPoolCount(), count - 1);  // grew by count, one handed out of the new ones
        RunFor(life - 0.1f);
        EXPECT_EQ(manager->PlayingCount(type), count + 1) << "back too early";
        // Passes the end of the lifetime by two frames, as an effect can return only on a frame.
        RunFor(0.1f + 2 * kDt);
        EXPECT_EQ(manager->PlayingCount(type), 0);
        EXPECT_EQ(pool->GetCurPoolCount(), 2 * count);
        for (int i = 0; i < 2 * count; ++i) {
            EffectBase* e = pool->Pop(false);
            EXPECT_FALSE(e->ActiveSelf());
            pool->Push(e, false);
        }
    }
}

TEST_F(EffectManagerTest, AReusedEffectStartsFromAResetPlacement) {
    // Replaced before Start, so the pool is built from probes and Boom_Effect is the one kind with
    // a template.
    manager->_effectDictionary = {{EffectType::Boom_Effect, &MakeProbe}};
    Start();
    manager->FireEffect(EffectType::Boom_Effect, {100, 200}, 30);
    EffectBase* e = Newest(EffectType::Boom_Effect);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->Position().x, 100);
    EXPECT_FLOAT_EQ(e->Position().y, 200);
    EXPECT_FLOAT_EQ(e->RotationZ(), 30);
    // Changes the scale and the depth, which a new shot's x, y and angle would not put right by
    // themselves.
    e->SetLocalScale({2.5f, 0.5f, 1});  // knocked about while it plays
    e->SetLocalPosition({7, 7, 3});
    RunFor(1 + 2 * kDt);
    ASSERT_FALSE(e->ActiveSelf());

    manager->FireEffect(EffectType::Boom_Effect, {300, 400}, 0);
    // The pool holds two probes, but it hands out the one returned last, so the disturbed copy
    // comes back. The test depends on that.
    ASSERT_EQ(Newest(EffectType::Boom_Effect), e);  // the same copy again
    EXPECT_EQ(e->LocalScale(), (engine::Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(e->RotationZ(), 0);
    // Comparing the whole vector also shows that the depth of 3 has gone back to 0.
    EXPECT_EQ(e->Position(), (engine::Vec3{300, 400, 0}));
}

// The beams and the effect end at different times: the beams have faded by 0.55 s, while the copy
// stays out of the pool until 3 s.
TEST_F(EffectManagerTest, BoomLaserReturnsThreeSecondsAfterFiringThoughItsBeamsEndAtHalfASecond) {
    Start();
    manager->FireEffect(EffectType::BoomLaser_Effect, {540, 900}, 90);
    auto* laser = dynamic_cast<KQ::BoomLaserEffect*>(Newest(EffectType::BoomLaser_Effect));
    ASSERT_NE(laser, nullptr);
    EXPECT_FLOAT_EQ(laser->RotationZ(), 90);
    RunFor(0.1f);
    EXPECT_GT(laser->rightBeam->LocalScale().x, 0.3f);  // sweeping out
    EXPECT_EQ(laser->rightBeam->Alpha(), 1);
    RunFor(0.2f);
    // At 0.3 s the beam has its full length, a scale of 0.9.
    EXPECT_FLOAT_EQ(laser->leftBeam->LocalScale().x, 0.9f);
    RunFor(0.25f);
    EXPECT_FLOAT_EQ(laser->leftBeam->Alpha(), 0);
    EXPECT_FLOAT_EQ(laser->rightBeam->Alpha(), 0);
    // The steps so far add up to 0.55 s, so this stops two frames short of 3 s, with the effect
    // still out. The three frames after it end one frame past 3 s.
    RunFor(2.45f - 2 * kDt);
    EXPECT_TRUE(laser->ActiveSelf());
    EXPECT_EQ(manager->PlayingCount(EffectType::BoomLaser_Effect), 1);
    RunFor(3 * kDt);
    EXPECT_FALSE(laser->ActiveSelf());
    EXPECT_EQ(manager->PlayingCount(EffectType::BoomLaser_Effect), 0);
}

TEST_F(EffectManagerTest, AKindWithoutATemplateDoesNothing) {
    // Erased before Start, so PreInit makes no pool for this kind, and firing it has to cope with
    // a null pool.
    manager->_effectDictionary.erase(EffectType::ReviveTwinkle_Effect);
    Start();
    const int made = Made();
    manager->FireEffect(EffectType::ReviveTwinkle_Effect, {10, 10}, 0);
    Frames(2);
    EXPECT_EQ(manager->GetPool(EffectType::ReviveTwinkle_Effect), nullptr);
    EXPECT_EQ(Made(), made);
    EXPECT_EQ(manager->PlayingCount(EffectType::ReviveTwinkle_Effect), 0);
    EXPECT_EQ(manager->firedEffects.size(), 1u);  // still on the record
}

TEST_F(EffectManagerTest, NoEffectIsMadeOnceThePoolsAreWarm) {
    Start();
    // One heavy round of shots: lasers and twinkles both ways, many smoke puffs and block bursts,
    // a score and the pieces.
    auto volley = [this] {
        manager->FireEffect(EffectType::BoomLaser_Effect, {540, 900}, 0);
        manager->FireEffect(EffectType::BoomLaser_Effect, {540, 900}, 90);
        manager->FireEffect(EffectType::BoomTwinkle_Effect, {540, 900}, 0);
        manager->FireEffect(EffectType::BoomTwinkle_Effect, {540, 900}, 90);
        for (int i = 0; i < 10; ++i) manager->FireEffect(EffectType::LayerSmoke_Effect, {500, 800}, 0);
        for (int i = 0; i < 10; ++i) manager->FireEffect(EffectType::Layer2_Effect, {500, 800}, 0);
        for (int i = 0; i < 20; ++i) manager->FireOnBoardBlock({500, 800}, 1);
        manager->PlayScoreEffect({540, 960}, 120);
        manager->FireEffect(EffectType::Piece_Effect, {540, 960}, 0);
    };
    volley();  // warms the pools up to what a heavy clearing needs
    // Longer than the laser's 3 s, so all copies are back before the count is taken.
    RunFor(3.1f);
    const int warm = Made();
    for (int round = 0; round < 5; ++round) {
        volley();
        // Counts in the middle of play, when the demand on the pools is high. The 2.6 s that
        // follow bring the round to 3.1 s, so the next one starts with full pools.
        RunFor(0.5f);
        EXPECT_EQ(Made(), warm) << "round " << round;
        RunFor(2.6f);
    }
    for (const auto& [type, make] : EffectTemplates::Defaults()) EXPECT_EQ(manager->PlayingCount(type), 0);
}

TEST_F(EffectManagerTest, ScorePopShowsThePointsGrowsInThenRisesAndFades) {
    Start();
    manager->PlayScoreEffect({540, 960}, 250);
    auto* pop = dynamic_cast<KQ::ScoreEffect*>(Newest(EffectType::Score_Effect));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->ShowScore(), 250);
    EXPECT_EQ(pop->scoreText->GetText(), "+250");
    // The pop starts at scale 0 but is already active, which is why Newest finds it.
    EXPECT_EQ(pop->LocalScale().x, 0);
    const float y0 = pop->LocalPosition().y;
    Frames(33);  // 0.515625 s: grown in, just started to rise
    EXPECT_NEAR(pop->LocalScale().x, 1, 1e-4);
    EXPECT_GT(pop->group->alpha, 0.8f);
    EXPECT_GT(pop->LocalPosition().y, y0);
    // 66 frames, about 1.03 s: the full rise of 100 units is done and the pop is transparent,
    // though not yet back in its pool.
    Frames(33);
    EXPECT_NEAR(pop->LocalPosition().y - y0, 100, 1e-3);
    EXPECT_NEAR(pop->group->alpha, 0, 1e-4);
    RunFor(0.2f);
    EXPECT_FALSE(pop->ActiveSelf());

    manager->PlayScoreEffect({540, 960}, 7);  // the same copy, fresh
    ASSERT_EQ(Newest(EffectType::Score_Effect), pop);
    EXPECT_EQ(pop->scoreText->GetText(), "+7");
    EXPECT_EQ(pop->group->alpha, 1);
    // Scale, alpha and height were all left changed by the first run. Here the rise of 100 has to
    // be gone, or the pop would start at 1060.
    EXPECT_NEAR(pop->Position().y, 960, 1e-3);
}

TEST_F(EffectManagerTest, ABlockBurstTakesItsShapesColour) {
    Start();
    manager->_normalEffectMats = {engine::Color::Hex(0xFF0000), engine::Color::Hex(0x00FF00)};
    manager->FireOnBoardBlock({200, 300}, 1);
    auto* burst = dynamic_cast<KQ::ParticleEffect*>(Newest(EffectType::Normal_Effect));
    ASSERT_NE(burst, nullptr);
    // Index 1 picks the second colour, green, so red has to be 0.
    EXPECT_EQ(burst->particleSystem->startColor.g, 1);
    EXPECT_EQ(burst->particleSystem->startColor.r, 0);
    // No frame has run since the shot, so the particles have to be there at once.
    EXPECT_GT(burst->particleSystem->ParticleCount(), 0);
    EXPECT_EQ(burst->Position(), (engine::Vec3{200, 300, 0}));
}

TEST_F(EffectManagerTest, BlockBurstColoursComeFromTheSkinByShape) {
    KQ::Sdb::ShapeArray shapes;
    // Shape 0 gets colour 1 and shape 1 gets colour 0. With the two crossed, a lookup by shape
    // index instead of shapeColorId would fail.
    for (int colour : {1, 0}) {
        KQ::Sdb::ShapeData d;
        d.shapeId = int(shapes.shapes.size());
        d.shapeColorId = colour;
        shapes.shapes.push_back(d);
    }
    KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Set(shapes);
    KQ::Sdb::TestDefaultSkinData skin;
    skin.ShapeGradient = {{engine::Color(1, 0, 0), engine::Color(0.5f, 0, 0)},
                          {engine::Color(0, 0, 1), engine::Color(0, 0, 0.5f)}};
    KQ::Sdb::SdbInstance<KQ::Sdb::TestDefaultSkinData>::Set(skin);
    KQ::Sdb::SdbInstance<KQ::Sdb::UISkinData>::Set({});
    // Comes after the data are set and before Start, which has to find the skin's colours.
    KQ::SkinManager::Instance();
    Start();
    ASSERT_EQ(manager->_normalEffectMats.size(), 2u);
    // The burst colour is the middle of the gradient's two ends: blue 1 and 0.5 give 0.75.
    EXPECT_EQ(manager->_normalEffectMats[0], engine::Color(0, 0, 0.75f, 1));  // shape 0 wears colour 1
    EXPECT_EQ(manager->_normalEffectMats[1], engine::Color(0.75f, 0, 0, 1));
    // The data are held per type, outside the fixture, so they are cleared here to keep them from
    // later tests.
    KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Reset();
    KQ::Sdb::SdbInstance<KQ::Sdb::TestDefaultSkinData>::Reset();
    KQ::Sdb::SdbInstance<KQ::Sdb::UISkinData>::Reset();
}

TEST_F(EffectManagerTest, TheDumpCountsTheEffectsPlayingByKind) {
    Start();
    manager->FireEffect(EffectType::BoomLaser_Effect, {1, 1}, 0);
    manager->FireEffect(EffectType::BoomLaser_Effect, {1, 1}, 90);
    manager->PlayScoreEffect({1, 1}, 40);
    nlohmann::json dump = engine::StateDump::Build();
    // The whole object is compared, so kinds with nothing playing must be left out and not listed
    // as 0.
    EXPECT_EQ(dump["effects"], (nlohmann::json{{"BoomLaser_Effect", 2}, {"Score_Effect", 1}}));
    RunFor(3.1f);
    // With nothing playing the entry is an empty object, not null or absent.
    EXPECT_EQ(engine::StateDump::Build()["effects"], nlohmann::json::object());
}

// Follows one effect through three moments: beams nearly grown at 0.39 s, shrunk to nothing at
// 0.75 s, and the panels at the end of their flight, 2500 units up and down, by 1.53 s.
TEST_F(EffectManagerTest, NewLaserPanelsFlyApartWhileTheBeamsGrowShrinkAndFade) {
    Start();
    manager->FireEffect(EffectType::Boom_Effect, {540, 960}, 0);
    auto* boom = dynamic_cast<KQ::BoomNewLaserEffect*>(Newest(EffectType::Boom_Effect));
    ASSERT_NE(boom, nullptr);
    Frames(25);  // 0.390625 s: nearly grown
    EXPECT_GT(boom->upBeam->LocalScale().y, 0.85f);
    EXPECT_GT(boom->upBeam->Alpha(), 0.5f);
    Frames(23);  // 0.75 s: shrunk away
    EXPECT_NEAR(boom->downBeam->LocalScale().y, 0, 1e-4);
    Frames(50);  // 1.53 s
    EXPECT_NEAR(boom->upParticle->LocalPosition().y, 2500, 1e-2);
    EXPECT_NEAR(boom->downParticle->LocalPosition().y, -2500, 1e-2);
    // The beam travels as far as its panel, although it has long since shrunk to nothing.
    EXPECT_NEAR(boom->downBeam->LocalPosition().y, -2500, 1e-2);
    EXPECT_EQ(boom->upBeam->Alpha(), 0);
}

}  // namespace
