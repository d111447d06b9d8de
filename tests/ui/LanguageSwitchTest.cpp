// A language change while the game runs: every label on screen (the title, every popup, the play
// scene) shows the new language's text, and the settings' Language row stores and applies the
// player's choice.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Text.h"
#include "lib/Localization.h"
#include "lib/TermTables.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "save/SaveJson.h"
#include "sdb/SdbLoader.h"
#include "startup/GameStartup.h"
#include "ui/WholeGameFixture.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/SettingPopup.h"
#include "ui/scene/GameSceneManager.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;
using KQ::Util::Localization;

// True when `shown` is the English text `en` (its "XX" standing for any number).
bool ShowsEnglish(const std::string& shown, const std::string& en) {
    const size_t at = en.find("XX");
    if (at == std::string::npos) return shown == en;
    const std::string before = en.substr(0, at), after = en.substr(at + 2);
    if (shown.size() <= before.size() + after.size() || shown.compare(0, before.size(), before) != 0 ||
        shown.compare(shown.size() - after.size(), after.size(), after) != 0)
        return false;
    const std::string middle = shown.substr(before.size(), shown.size() - before.size() - after.size());
    return middle.find_first_not_of("0123456789") == std::string::npos;
}

void CollectTexts(engine::Node& n, std::vector<engine::Text*>& out) {
    if (auto* t = dynamic_cast<engine::Text*>(&n)) out.push_back(t);
    for (auto& c : n.Children()) CollectTexts(*c, out);
}

class LanguageSwitchTest : public WholeGameTest {
  protected:
    void BeforeBuild() override {
        Localization::SetLanguage("en");
        Localization::SetSystemLanguage("en");
    }
    void SetUp() override {
        WholeGameTest::SetUp();
        if (HasFatalFailure()) return;
        auto& user = KQ::GameDataManager2::Instance()->userInfo_Cache;
        if (user.userSoundInfo) user.userSoundInfo->bgmOn = false;
        user.isFirstTutorial->val = false;
        user.isPlayedCollectionTuto->val = true;
    }
    void TearDown() override {
        Localization::SetLanguage("en");
        WholeGameTest::TearDown();
    }
    // (one the scene opened on arrival is open already and takes no second request)
    void Open(PopupType type) {
        popups->ShowPopup(type);
        RunFor(1.5f);
    }
    void CloseTop() {
        popups->PopHidePopup();
        RunFor(1.f);
    }
    /// The Texts in the whole tree (shown or not) that still show an English text of the table
    /// that German words differently.
    std::vector<std::string> StillEnglish() {
        const nlohmann::json en = ShippedTermTable("en"), de = ShippedTermTable("de");
        std::vector<engine::Text*> texts;
        CollectTexts(Root(), texts);
        std::vector<std::string> found;
        for (engine::Text* t : texts)
            for (const auto& [term, text] : en.items())
                if (de.value(term, std::string()) != text.get<std::string>() &&
                    ShowsEnglish(t->GetText(), text.get<std::string>()))
                    found.push_back(t->Name() + " \"" + t->GetText() + "\" (" + term + ")");
        return found;
    }
};

TEST_F(LanguageSwitchTest, EveryLabelOfTheTitleThePopupsAndThePlaySceneFollowsTheLanguage) {
    game.scenes->ChangeScene(KQ::Scene::SceneType::TitleScene);
    RunFor(2.f);
    // every popup once, so that each sets the texts of its opening
    for (PopupType type : {PopupType::SettingPopup, PopupType::ShopPopup, PopupType::ShopLackPopup,
                           PopupType::DailyRewardPopup, PopupType::ToyListPopup, PopupType::CoinEventAdPopup,
                           PopupType::ShapeUnlockPopup, PopupType::BestScorePopup}) {
        Open(type);
        CloseTop();
    }
    game.scenes->ChangeScene(KQ::Scene::SceneType::InGameScene);
    RunFor(2.f);
    for (PopupType type : {PopupType::PausePopup, PopupType::GameOverAdPopup, PopupType::GameOverPopup}) {
        Open(type);
        CloseTop();
    }
    ASSERT_FALSE(StillEnglish().empty()) << "the English labels are there before the change";

    Localization::SetLanguage("de");
    const std::vector<std::string> left = StillEnglish();
    EXPECT_TRUE(left.empty()) << left.size()
                              << " labels kept their English text, the first: " << left.front();
}

TEST_F(LanguageSwitchTest, TheLanguageRowStoresTheChoiceAndPlaysInItAtOnce) {
    game.scenes->ChangeScene(KQ::Scene::SceneType::TitleScene);
    RunFor(2.f);
    Open(PopupType::SettingPopup);
    auto* settings = static_cast<KQ::UI::SettingPopup*>(popups->GetPopup(PopupType::SettingPopup));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->languageText->GetText(), "System");
    const auto stored = [] {
        return nlohmann::json::parse(engine::PrefStore::Current().GetString("UserInfo"))["language"]["val"];
    };
    // System → English → Deutsch → 한국어 → System, each press through the pointer
    const struct {
        const char* code;
        const char* shown;
        const char* title;
        const char* language;
    } steps[] = {{"en", "English", "Settings", "en"},
                 {"de", "Deutsch", "Optionen", "de"},
                 {"ko", "한국어", "설정", "ko"},
                 {"", "System", "Settings", "en"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.shown);
        Tap(CentreOf(*settings->languageButton));
        EXPECT_EQ(stored(), s.code);
        EXPECT_EQ(Localization::Language(), s.language);
        EXPECT_EQ(settings->languageText->GetText(), s.shown);
        EXPECT_EQ(settings->titleText->GetText(), s.title);
    }
}

}  // namespace
}  // namespace KQ::Test
