#pragma once
// The real play scene on the headless engine, for tests of what it shows and stores: a store
// that records every text stored for the game, fresh counters and records, the popup layer and
// the skins; the scene is built by the test (BuildScene) and opened when it is ready.
#include <memory>
#include <string>
#include <vector>

#include "engine/PrefStore.h"
#include "logic/InGameData.h"
#include "save/GameDataManager2.h"
#include "services/skin/SkinManager.h"
#include "ui/UiTestFixture.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/InGameScene.h"

namespace KQ::Test {

/// Keeps every text stored under "GameSituation", in order, the keys of every store that wrote
/// several texts together, and the keys of every transaction (one store of one text, or several
/// together).
class RecordingStore : public engine::MemoryPrefStore {
  public:
    void SetString(const std::string& key, const std::string& value) override {
        if (key == "GameSituation") gameStores.push_back(value);
        if (!inStrings_) transactions.push_back({key});
        MemoryPrefStore::SetString(key, value);
    }
    void SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) override {
        std::vector<std::string> keys;
        for (const auto& [key, value] : entries) keys.push_back(key);
        together.push_back(keys);
        transactions.push_back(keys);
        inStrings_ = true;
        MemoryPrefStore::SetStrings(entries);
        inStrings_ = false;
    }
    std::vector<std::string> gameStores;
    std::vector<std::vector<std::string>> together;
    std::vector<std::vector<std::string>> transactions;

  private:
    bool inStrings_ = false;
};

class PlaySceneTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto s = std::make_unique<RecordingStore>();
        store = s.get();
        engine::PrefStore::Install(std::move(s));
        KQ::Logic::InGameData::ResetForTests();
        data = KQ::Logic::InGameData::Instance();
        KQ::GameDataManager2::Instance()->InitGameDataManager2();
        auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
        if (user.userSoundInfo) user.userSoundInfo->bgmOn = false;  // no music to synthesise
        auto* popups = KQ::UI::PopupManager::Instance();
        popups->CreatePopupLayer(Root());
        popups->InitPopupManager();
        KQ::SkinManager::Instance()->InitSkinManager();
    }
    void TearDown() override {
        KQ::Logic::InGameData::ResetForTests();
        engine::PrefStore::Install(nullptr);
        UiTest::TearDown();
    }

    /// A new play scene under the root, pre-initialised (not opened).
    KQ::Scene::InGameScene* BuildScene() {
        scene = Root().AddChild<KQ::Scene::InGameScene>();
        scene->PreInit();
        return scene;
    }
    /// Opens the scene on what is stored and runs frames until play runs (the entrance over, the
    /// tray at rest).
    void OpenAndPlay() {
        scene->Open();
        UntilPlaying();
    }
    void UntilPlaying() {
        for (int f = 0; f < 400 && !scene->IsPlaying(); ++f) Frames(1);
        ASSERT_TRUE(scene->IsPlaying());
    }

    RecordingStore* store = nullptr;
    KQ::Logic::InGameData* data = nullptr;
    KQ::Scene::InGameScene* scene = nullptr;
};

}  // namespace KQ::Test
