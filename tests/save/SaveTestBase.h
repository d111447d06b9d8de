/*
 * Sets up the surroundings that loading a saved record depends on and builds sample records for
 * the tests to store, spoil and compare. Before each test the global state is cleared, an
 * in-memory store is installed, the clock is fixed, and small shape and toy tables are put in
 * place. The sample records agree with those tables, so their shape ids, toy numbers and block
 * counts are in range. They are built through the game's own types and returned as JSON, and they
 * need SetUp to have run, because defaults may read the clock and the tables.
 */
#pragma once
// A clean engine, singletons and tables, an in-memory store and a fixed local clock for the
// saved-data tests.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "lib/SingletonRegistry.h"
#include "save/AdInfo.h"
#include "save/GameSituation.h"
#include "save/SaveJson.h"
#include "save/UserInfo.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"
#include "sdb/ToyCollectionSetting.h"

namespace KQ::Test {

class SaveTest : public ::testing::Test {
  protected:
    static constexpr size_t kShapeCount = 20;
    static constexpr const char* kNowText = "2026-12-23T06:30:00";

    void SetUp() override {
        // Cleaning first makes the method usable several times within one test, which the tests
        // that loop over cases depend on, and removes whatever an earlier test left behind.
        Clean();
        auto s = std::make_unique<engine::MemoryPrefStore>();
        // The raw pointer is taken before ownership moves to PrefStore, since `s` is null
        // afterwards. It refers to the store of the latest SetUp only.
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        // The parsed result is dereferenced unchecked, so kNowText must remain a text that
        // ParseDateTime accepts.
        now = *KQ::SaveJson::ParseDateTime(kNowText);
        engine::Clock::SetFixed(now);
        KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Set(Shapes());
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set({});
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Set(Toys());
    }
    void TearDown() override {
        Clean();
        engine::Clock::Reset();
    }
    static void Clean() {
        engine::Engine::Get().Reset();
        KQ::Util::SingletonRegistry::ResetAllForTests();
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Reset();
        KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Reset();
        KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Reset();
    }

    /// kToyCount toys of 8 pieces of 3 blocks each (24 blocks complete one).
    static constexpr size_t kToyCount = 6;
    static KQ::Sdb::ToyCollectionSetting Toys() {
        KQ::Sdb::ToyCollectionSetting toys;
        for (size_t i = 0; i < kToyCount; ++i)
            toys.toyCollectionDataArray.push_back({"toy_" + std::to_string(i), 8, 3});
        toys.toyConditions.push_back({0, 3});
        return toys;
    }

    /// A catalogue of kShapeCount shapes: shape 0 is one block, shape 1 a bar of three, every
    /// other an L of three blocks in a 2 x 2 square (rows "#." and "##").
    static KQ::Sdb::ShapeArray Shapes() {
        const auto layout = [](std::vector<std::vector<bool>> rows) {
            KQ::Sdb::ArrayLayout l;
            l.height = static_cast<int32_t>(rows.size());
            // The width is taken from the first row, so a layout needs at least one row and all
            // its rows must be equally long.
            l.width = static_cast<int32_t>(rows[0].size());
            for (auto& r : rows) l.rows.push_back({std::move(r)});
            return l;
        };
        KQ::Sdb::ShapeArray shapes;
        for (size_t i = 0; i < kShapeCount; ++i) {
            KQ::Sdb::ShapeData s;
            s.shapeId = static_cast<int32_t>(i);
            s.shapeArr = i == 0   ? layout({{true}})
                         : i == 1 ? layout({{true, true, true}})
                                  : layout({{true, false}, {true, true}});
            // The number of different quarter turns: one for the single block, two for the bar
            // (lying and standing), and four for the L.
            s.rotateCnt = i == 0 ? 1 : i == 1 ? 2 : 4;
            shapes.shapes.push_back(s);
        }
        return shapes;
    }

    // A player some way into the game, nothing left at its default: the stored texts of the
    // three records.
    static nlohmann::json PlayedUser() {
        UserInfo u(100, 0);
        u.coin->val = 5000;
        u.block->val = 37;
        u.highScore->val = 98765;
        *u.unblockIdList = {5, 9};
        *u.userSoundInfo = UserSoundInfo(false, true);
        u.isItemUseFirst->val = false;
        u.isFirstTutorial->val = false;
        // Day 357 of 2026 is 23 December, the same day as lastDailyRewardDate below and as the
        // fixed clock.
        u.lastDailyPopupDayOfYear->val = 357;
        u.dailyRewardProgress->val = 3;
        u.lastDailyRewardDate->val = 20261223;
        u.isRotateOnce->val = true;
        (*u.toyIdList)[0] = ToyData(4, CellType::Toy);
        (*u.toyIdList)[0].curBlockCount = 6;
        (*u.toyIdList)[0].blockCountMax = 24;
        (*u.toyIdList)[0].toyName = "toy_robot";
        (*u.toyIdList)[1] = ToyData(1, CellType::ToyDone);
        return u.ToJson();
    }
    static nlohmann::json PlayedAd() {
        AdInfo a = AdInfo::MakeDefault();
        // Thirty hours before the fixed time is 2026-12-22T00:30:00, so this date can be told
        // apart from one that was reset to the current time.
        a.outDateTime->val -= std::chrono::hours(30);
        a.isFocusOuted->val = true;
        a.gameEndCount->val = 7;
        return a.ToJson();
    }
    static nlohmann::json PlayedGame() {
        using KQ::Logic::OnBlockType;
        // The board is indexed by column and then row. Its blocks sit in columns 2 and 9 only, and
        // the recovery tests name those two columns, so moving a block means changing them too.
        GameSituation g = GameSituation::MakeDefault(3);
        (*g.boardData)[2][5] = {OnBlockType::NormalBlock, 4};
        (*g.boardData)[9][0] = {OnBlockType::BoomBlock, 11};
        (*g.boardData)[2][7] = {OnBlockType::LayerBlock2, 19};
        (*g.boardData)[9][5] = {OnBlockType::None, 7};  // a cleared cell keeps its old id
        // the L turned once and the bar turned once, as they were dealt: [column][row]
        g.shapeDataList->push_back(
            {2,
             {{true, true}, {true, false}},
             {OnBlockType::NormalBlock, OnBlockType::LayerBlock2, OnBlockType::NormalBlock}});
        // One column of three rows is the bar standing up. The catalogue has it lying, as one row
        // of three, so this grid is a true turn and not the shape's own layout.
        g.shapeDataList->push_back(
            {1,
             {{true, true, true}},
             {OnBlockType::NormalBlock, OnBlockType::NormalBlock, OnBlockType::NormalBlock}});
        *g.saveInGameData =
            SaveInGameData{420, 37, 5, 1, true, false, true, false, GameEndState::ReviveBoard};
        *g.nextLineDic = {{OnBlockType::BoomBlock, 14}, {OnBlockType::LayerBlock2, 20}};
        *g.ignoreBlockIdList = {3, 8};
        g.spawnBoomCount->val = 2;
        return g.ToJson();
    }

    nlohmann::json Stored(const std::string& key) const {
        return nlohmann::json::parse(store->GetString(key));
    }

    // Not owned: it points into the store held by PrefStore, and tests use it to place texts and
    // to look at what was written.
    engine::MemoryPrefStore* store = nullptr;
    engine::Clock::TimePoint now;
};

}  // namespace KQ::Test
