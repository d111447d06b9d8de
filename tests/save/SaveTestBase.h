#pragma once
// A clean engine, singletons and tables, an in-memory store and a fixed local clock for the
// saved-data tests.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/PrefStore.h"
#include "lib/SingletonRegistry.h"
#include "save/SaveJson.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/ShapeArray.h"

namespace KQ::Test {

class SaveTest : public ::testing::Test {
  protected:
    static constexpr size_t kShapeCount = 20;
    static constexpr const char* kNowText = "2026-12-23T06:30:00";

    void SetUp() override {
        Clean();
        auto s = std::make_unique<engine::MemoryPrefStore>();
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        now = *KQ::SaveJson::ParseDateTime(kNowText);
        engine::Clock::SetFixed(now);
        KQ::Sdb::ShapeArray shapes;
        shapes.shapes.resize(kShapeCount);
        KQ::Sdb::SdbInstance<KQ::Sdb::ShapeArray>::Set(shapes);
        KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Set({});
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
    }

    nlohmann::json Stored(const std::string& key) const {
        return nlohmann::json::parse(store->GetString(key));
    }

    engine::MemoryPrefStore* store = nullptr;
    engine::Clock::TimePoint now;
};

}  // namespace KQ::Test
