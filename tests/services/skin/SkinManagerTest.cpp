/*
 * Puts known shape, colour and UI skin tables in place and checks what the skin manager derives
 * from them. One test covers the block pictures, looked up by kind and shape and shared between
 * shapes of equal colour id. The other follows UI elements that register through PreInit, take
 * their colour from the current UI skin and leave the list when destroyed. Tables and preference
 * store are global, so each set-up installs them afresh before the saved user data is loaded.
 */
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Image.h"
#include "engine/PrefStore.h"
#include "engine/Tween.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"
#include "sdb/UISkinData.h"
#include "services/skin/SkinManager.h"
#include "services/skin/SkinUIGraphic.h"
#include "ui/UiTestFixture.h"

namespace {

using KQ::SkinManager;
using KQ::Logic::OnBlockType;
using KQ::Sdb::UISkinObjectType;

class SkinManagerTest : public KQ::Test::UiTest {
  protected:
    // The base set-up has to come first: it resets the singletons, so a data manager initialised
    // before it would be thrown away. The new in-memory store keeps records saved by an earlier
    // test out of this one.
    void SetUp() override {
        UiTest::SetUp();
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        KQ::Sdb::ShapeArray shapes;
        for (int colour : {0, 1, 0, 2, 9}) {  // shapes 0 and 2 share a colour; 9 has no gradient
            KQ::Sdb::ShapeData d;
            // The id is the list size before the push, so the five shapes get ids 0 to 4, equal to
            // their positions.
            d.shapeId = int(shapes.shapes.size());
            d.shapeColorId = colour;
            shapes.shapes.push_back(d);
        }
        KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Set(shapes);
        KQ::Sdb::TestDefaultSkinData skin;
        skin.ShapeColors = {engine::Color::Hex(0xE05050), engine::Color::Hex(0x50A0E0),
                            engine::Color::Hex(0xE05050), engine::Color::Hex(0x60C060)};
        // Three pairs serve colour ids 0 to 2; id 9, used by shape 4, lies past the end of this
        // list.
        skin.ShapeGradient = {{engine::Color::Hex(0xFF0000), engine::Color::Hex(0x800000)},
                              {engine::Color::Hex(0x0000FF), engine::Color::Hex(0x000080)},
                              {engine::Color::Hex(0x00FF00), engine::Color::Hex(0x008000)}};
        KQ::Sdb::SdbInstance<KQ::Sdb::TestDefaultSkinData>::Set(skin);
        KQ::Sdb::UISkin ui;
        ui.skinDic[UISkinObjectType::BackGround] = engine::Color::Hex(0x223344);
        ui.skinDic[UISkinObjectType::ScoreText] = engine::Color::Hex(0xFFEE00);
        KQ::Sdb::UISkinData uiData;
        uiData.uiSkins[KQ::Sdb::UISkinType::Default] = ui;
        KQ::Sdb::SdbInstance<KQ::Sdb::UISkinData>::Set(uiData);
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
    }
    // UiTest's clean-up resets the singletons but, of the tables, only CommonSetting. The three
    // set here would otherwise stay in place for later tests.
    void TearDown() override {
        UiTest::TearDown();
        KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Reset();
        KQ::Sdb::SdbInstance<KQ::Sdb::TestDefaultSkinData>::Reset();
        KQ::Sdb::SdbInstance<KQ::Sdb::UISkinData>::Reset();
    }
    // Reads four bytes per pixel, row by row, and scales them to 0..1. For a 102 × 102 sprite the
    // index is (51 * 102 + 51) * 4 = 21012. The sprite must not be null.
    static engine::Color CentrePixel(const engine::SpritePtr& s) {
        const size_t i = (size_t(s->height / 2) * size_t(s->width) + size_t(s->width / 2)) * 4;
        return {s->rgba[i] / 255.f, s->rgba[i + 1] / 255.f, s->rgba[i + 2] / 255.f, s->rgba[i + 3] / 255.f};
    }
};

TEST_F(SkinManagerTest, EveryShapeHasAPictureOfEachKindInItsColour) {
    auto* skins = SkinManager::Instance();
    // The highest id in use is 9, so the count is 10 even though only four different ids occur.
    EXPECT_EQ(skins->ColourCount(), 10);  // every colour id a shape uses
    std::set<const engine::Sprite*> all;
    for (int shape = 0; shape < 5; ++shape) {
        for (auto kind : {OnBlockType::NormalBlock, OnBlockType::BoomBlock, OnBlockType::LayerBlock2}) {
            const auto sprite = skins->GetBlockSkin(kind, shape);
            ASSERT_NE(sprite, nullptr) << shape;
            EXPECT_EQ(sprite->width, 102);
            EXPECT_EQ(sprite->height, 102);
            EXPECT_GT(CentrePixel(sprite).a, 0.9f);
            // Only addresses are collected: 5 shapes times 3 kinds give 15 lookups, and the 3
            // repeated for shape 2 leave 12 different pictures.
            all.insert(sprite.get());
        }
        EXPECT_EQ(skins->GetBlockSkin(OnBlockType::None, shape), nullptr);
    }
    // shapes 0 and 2 share their pictures; the other four colours have three each
    EXPECT_EQ(all.size(), 12u);
    EXPECT_EQ(skins->GetBlockSkin(OnBlockType::BoomBlock, 0), skins->GetBlockSkin(OnBlockType::BoomBlock, 2));
    // Shape ids outside 0 to 4 give null on both sides of the range.
    EXPECT_EQ(skins->GetBlockSkin(OnBlockType::NormalBlock, 99), nullptr);
    EXPECT_EQ(skins->GetBlockSkin(OnBlockType::NormalBlock, -1), nullptr);
    // the kinds look different, and so do the colours
    const auto red = skins->GetBlockSkin(OnBlockType::NormalBlock, 0);
    EXPECT_NE(red->rgba, skins->GetBlockSkin(OnBlockType::BoomBlock, 0)->rgba);
    EXPECT_NE(red->rgba, skins->GetBlockSkin(OnBlockType::LayerBlock2, 0)->rgba);
    EXPECT_GT(CentrePixel(red).r, CentrePixel(red).b + 0.2f);
    const auto blue = skins->GetBlockSkin(OnBlockType::NormalBlock, 1);
    EXPECT_GT(CentrePixel(blue).b, CentrePixel(blue).r + 0.2f);
    EXPECT_NE(skins->GetScoreBGSkin(0), skins->GetScoreBGSkin(1));
    EXPECT_EQ(skins->GetScoreBGSkin(0), skins->GetScoreBGSkin(2));
    // Shape 3 has colour id 2, so the third pair is expected. Indexing by the shape itself would
    // run past the three pairs.
    EXPECT_EQ(skins->GetGradient(3).startColor, engine::Color::Hex(0x00FF00));
}

TEST_F(SkinManagerTest, UISkinColoursEveryElementAndIsStoredAgain) {
    auto* skins = SkinManager::Instance();
    auto* root = &engine::Engine::Get().Root();
    auto* active = root->AddChild<KQ::SkinUIGraphic>("active");
    active->skinType = UISkinObjectType::BackGround;
    active->AddChild<engine::Image>("img");
    active->PreInit();
    auto* hidden = root->AddChild<KQ::SkinUIGraphic>("hidden");
    hidden->skinType = UISkinObjectType::ScoreText;
    hidden->AddChild<engine::Image>("img");
    hidden->SetActive(false);
    hidden->PreInit();
    hidden->PreInit();  // registers once
    EXPECT_EQ(skins->SkinObjects().size(), 2u);

    // a stored record without a skin type: the manager must write one back
    auto* data = KQ::GameDataManager2::Instance();
    data->userInfo_Cache.uiSkinType.reset();
    data->SaveCache(KQ::DataType::UserInfo);
    // Proves the key is absent from the stored text, so finding it further down can only mean that
    // it was written again.
    ASSERT_EQ(engine::PrefStore::Current().GetString("UserInfo").find("uiSkinType"), std::string::npos);
    skins->InitSkinManager();
    // the hidden one takes its colour at once, the shown one tweens to it
    EXPECT_EQ(hidden->graphic->GetColor(), engine::Color::Hex(0xFFEE00));
    // No frame has run since the skin was applied, so the tween cannot have arrived yet.
    EXPECT_NE(active->graphic->GetColor(), engine::Color::Hex(0x223344));
    // 0.2 s rounds to 13 frames of 1/64 s, enough for the tween to end.
    RunFor(0.2f);
    EXPECT_EQ(active->graphic->GetColor(), engine::Color::Hex(0x223344));
    // the type went back into the stored user record
    ASSERT_NE(data->userInfo_Cache.uiSkinType, nullptr);
    const auto stored = nlohmann::json::parse(engine::PrefStore::Current().GetString("UserInfo"));
    ASSERT_TRUE(stored.contains("uiSkinType"));
    EXPECT_EQ(stored["uiSkinType"]["val"], static_cast<int>(KQ::Sdb::UISkinType::Default));

    // a later element gets the colour when it registers; a removed one leaves the list
    auto* late = root->AddChild<KQ::SkinUIGraphic>("late");
    late->skinType = UISkinObjectType::ScoreText;
    late->AddChild<engine::Image>("img");
    late->PreInit();
    EXPECT_EQ(late->graphic->GetColor(), engine::Color::Hex(0xFFEE00));
    // Detach hands over the node and the reset destroys it, so `late` must not be used from here
    // on.
    auto gone = late->Detach();
    gone.reset();
    EXPECT_EQ(skins->SkinObjects().size(), 2u);
    skins->ChangeUISkin(KQ::Sdb::UISkinType::Default, false, 0);
    EXPECT_EQ(skins->GetUISkinColor(UISkinObjectType::ScoreText), engine::Color::Hex(0xFFEE00));
}

}  // namespace
