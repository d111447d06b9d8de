#pragma once
// The whole game as start-up builds it (every manager, popup and scene) under Root()/UI, on a
// store in memory, with the local clock fixed at 24 December 2026, 09:00 (day 358 of the year).
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "save/SaveJson.h"
#include "sdb/SdbLoader.h"
#include "startup/GameStartup.h"
#include "ui/UiTestFixture.h"
#include "ui/popup/PopupManager.h"

namespace KQ::Test {

class WholeGameTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        const auto now = KQ::SaveJson::ParseDateTime("2026-12-24T09:00:00");
        ASSERT_TRUE(now);
        engine::Clock::SetFixed(*now);
        engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
        std::string error;
        ASSERT_TRUE(KQ::Sdb::SdbLoader::LoadAll(error)) << error;
        engine::PrefStore::Install(std::make_unique<engine::MemoryPrefStore>());
        BeforeBuild();
        auto* ui = Root().AddChild<engine::Node>("UI");
        ASSERT_TRUE(
            KQ::Main::BuildGame(*ui, std::make_unique<KQ::Platform::ScriptedAdNetwork>(), game, error))
            << error;
        popups = KQ::UI::PopupManager::Instance();
    }
    void TearDown() override {
        engine::PrefStore::Install(nullptr);
        engine::Clock::Reset();
        UiTest::TearDown();
    }
    /// What a test sets up before the game is built.
    virtual void BeforeBuild() {}
    static KQ::UserInfo& User() { return KQ::GameDataManager2::Instance()->userInfo_Cache; }

    KQ::Main::BuiltGame game;
    KQ::UI::PopupManager* popups = nullptr;
};

}  // namespace KQ::Test
