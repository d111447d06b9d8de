// Every term in every language fits the box the game shows it in, drawn with the language's real
// font (Loc/fonts.json: DejaVu Sans, Nanum Gothic for Korean) as the offscreen renderer measures
// it: the game is built as at start-up, every screen is visited (the title with the daily reward,
// every registered popup, the toy list scrolled through its rows, the play screen), and at each
// the labels are found by walking the tree: each Text with a Localize, and each plain Text that
// shows a term's English text. In each language each of them must fit its rectangle (after best
// fit) and its font must have every glyph of it. A number filled into a term ("XX Coins") is
// widened to the largest coin amount the tables give.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/headless/OffscreenRenderer.h"
#include "engine/sdl/SdlFonts.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "lib/TermTables.h"
#include "logic/InGameData.h"
#include "logic/toy/GlobalValue.h"
#include "platform/ScriptedAdNetwork.h"
#include "save/GameDataManager2.h"
#include "save/SaveJson.h"
#include "sdb/CommonSetting.h"
#include "sdb/SdbInstance.h"
#include "sdb/SdbLoader.h"
#include "sdb/ToyCollectionSetting.h"
#include "startup/GameStartup.h"
#include "ui/WholeGameFixture.h"
#include "ui/goods/InfoToast.h"
#include "ui/goods/InfoToastType.h"
#include "ui/popup/PopupManager.h"
#include "ui/scene/GameSceneManager.h"
#include "ui/scene/InGameScene.h"

namespace KQ::Test {
namespace {

using KQ::UI::PopupType;
using KQ::Util::Localization;
namespace fs = std::filesystem;

// Whether `text` is `pattern` with each "XX" standing for a number.
bool ShowsPattern(const std::string& text, const std::string& pattern) {
    size_t t = 0, p = 0;
    while (p < pattern.size()) {
        if (pattern.compare(p, 2, "XX") == 0) {
            const size_t start = t;
            while (t < text.size() && std::isdigit(static_cast<unsigned char>(text[t]))) ++t;
            if (t == start) return false;
            p += 2;
        } else {
            if (t >= text.size() || text[t] != pattern[p]) return false;
            ++t;
            ++p;
        }
    }
    return t == text.size();
}

// `text` with every number in it as long as `widest` (digits of one font are equally wide).
std::string Widened(const std::string& text, const std::string& widest) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t e = i;
        while (e < text.size() && std::isdigit(static_cast<unsigned char>(text[e]))) ++e;
        out += e - i < widest.size() ? widest : text.substr(i, e - i);
        i = e;
    }
    return out;
}

// The code points of a UTF-8 text.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
        for (int k = 1; k < n && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

class TermLayoutTest : public WholeGameTest {
  protected:
    void SetUp() override {
        WholeGameTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(renderer.Ok()) << renderer.Error();  // it measures texts with the real fonts
        english = ShippedTermTable("en");
        ASSERT_TRUE(english.is_object());
        // the widest number a term is filled with: the largest coin amount of the tables
        const auto* common = KQ::Sdb::SdbInstance<KQ::Sdb::CommonSetting>::Get();
        int64_t most = static_cast<int64_t>(common->adReward) * common->eventAdRewardMultiple;
        for (int64_t v :
             {int64_t(common->beginCoin), int64_t(common->reviveCoinCost), int64_t(common->changeItemCost)})
            most = std::max(most, v);
        for (auto v : common->dailyRewards) most = std::max<int64_t>(most, v);
        widest = std::to_string(most);
    }
    void TearDown() override {
        Localization::SetLanguage("en");
        KQ::Logic::InGameData::ResetForTests();
        KQ::Logic::GlobalValue::ResetForTests();
        WholeGameTest::TearDown();
    }

    // A player well into the collection: a complete toy, one being filled, a free cell, and the
    // rest still to open or locked, so that the toy list holds a row of every kind.
    void PlayerWithToys() {
        auto& user = User();
        if (user.userSoundInfo) user.userSoundInfo->bgmOn = false;
        user.isFirstTutorial->val = false;
        user.isPlayedCollectionTuto->val = true;
        user.block->val = 999;
        user.coin->val = 99999;
        const auto& toys = KQ::Sdb::SdbInstance<KQ::Sdb::ToyCollectionSetting>::Get()->toyCollectionDataArray;
        std::vector<KQ::ToyData> cells;
        for (int32_t t = 0; t < 2; ++t) {
            KQ::ToyData d(t, t == 0 ? KQ::CellType::ToyDone : KQ::CellType::Toy);
            d.toyName = toys[static_cast<size_t>(t)].toyName;
            d.blockCountMax = toys[static_cast<size_t>(t)].GetTotalFillBlock();
            d.curBlockCount = t == 0 ? d.blockCountMax : 1;
            cells.push_back(d);
        }
        cells.push_back({KQ::ToyData::kNoToy, KQ::CellType::Addable});
        for (int i = 0; i < 12; ++i) cells.push_back({KQ::ToyData::kNoToy, KQ::CellType::Empty});
        user.toyIdList = std::make_shared<std::vector<KQ::ToyData>>(cells);
        KQ::Logic::GlobalValue::Instance()->selectedCellIdx = 1;
    }

    struct Label {
        engine::Text* text;
        std::string term;
        std::string path;
        bool localized;  // a Localize label (else a plain text showing the term's English text)
    };
    void Collect(engine::Node& n, const std::string& path, std::vector<Label>& out) const {
        if (!n.ActiveSelf()) return;
        const std::string here = path + "/" + n.Name();
        if (auto* t = dynamic_cast<engine::Text*>(&n)) {
            if (auto* l = KQ::Util::Localize::Of(*t)) {
                out.push_back({t, l->Term(), here, true});
            } else if (!t->GetText().empty()) {
                for (const auto& [term, text] : english.items())
                    if (text.is_string() && !text.get<std::string>().empty() &&
                        ShowsPattern(t->GetText(), text.get<std::string>()))
                        out.push_back({t, term, here, false});
            }
        }
        for (const auto& c : n.Children()) Collect(*c, here, out);
    }

    // Every label of what is on screen now, in every language.
    void CheckScreen(const std::string& screen) {
        std::vector<Label> labels;
        Collect(Root(), "", labels);
        std::map<engine::Text*, std::string> before;
        for (const auto& l : labels) before.emplace(l.text, l.text->GetText());
        for (const std::string& code : Localization::Shipped()) {
            Localization::SetLanguage(code);
            for (const auto& l : labels) {
                std::string shown =
                    l.localized ? KQ::Util::Localize::Of(*l.text)->Text() : Localization::Term(l.term);
                if (english[l.term].get<std::string>().find("XX") != std::string::npos) {
                    if (!l.localized) shown = Localization::Term(l.term, widest);
                    shown = Widened(shown, widest);
                }
                Check(screen, code, l, shown);
            }
        }
        Localization::SetLanguage("en");
        for (const auto& [text, was] : before) {
            text->SetText(was);
            if (auto* l = KQ::Util::Localize::Of(*text)) l->Refresh();
        }
        for (const auto& l : labels) seen.insert(l.term);
        checked += labels.size();
    }

    void Check(const std::string& screen, const std::string& code, const Label& l, const std::string& shown) {
        engine::Text& t = *l.text;
        // a text's fit is kept until its text changes: make it again with this language's font
        t.SetText("");
        (void)t.ShownSize();
        t.SetText(shown);
        const engine::Vec2 size = t.ShownSize(), box = t.RectSize();
        std::string fault;
        if (size.x > box.x + 0.5f || size.y > box.y + 0.5f) fault = "does not fit";
        if (TTF_Font* font = engine::sdl::SdlFonts::Get().Font(t.ShownFontSize(), t.Bold()))
            for (uint32_t cp : CodePoints(shown))
                if (cp > ' ' && !TTF_GlyphIsProvided32(font, cp)) {
                    std::ostringstream os;
                    os << (fault.empty() ? "" : ", ") << "no glyph for U+" << std::hex << std::uppercase
                       << cp;
                    fault += os.str();
                    break;
                }
        if (fault.empty()) return;
        // one report per language, box and text (a screen seen again, or two terms of one English text)
        auto& report = faults[code + " " + l.path + " " + shown];
        if (report.empty()) {
            std::ostringstream os;
            os << "[" << code << "] \"" << t.ShownText() << "\" at size " << t.ShownFontSize() << " in "
               << l.path << " (first seen on " << screen << "): box " << box.x << " x " << box.y
               << ", measured " << size.x << " x " << size.y << ": " << fault << "; term";
            report = os.str();
        }
        if (report.find(" " + l.term + " ") == std::string::npos && !report.ends_with(" " + l.term))
            report += " " + l.term;
    }

    void OpenAndCheck(PopupType type) {
        if (!popups->GetPopup(type)) return;
        popups->ShowPopup(type, false, 0);
        RunFor(1.5f);
        const std::string name(KQ::UI::PopupTypeName(type));
        CheckScreen(name);
        // a list is checked through its rows
        std::vector<engine::ScrollView*> lists;
        FindAll(*popups->GetPopup(type), lists);
        for (auto* list : lists)
            for (float y : {1.f, 0.75f, 0.5f, 0.25f, 0.f}) {
                list->SetNormalizedPosition({0, y});
                Frames(2);
                CheckScreen(name + " scrolled to " + std::to_string(y));
            }
        popups->PopHidePopup();
        RunFor(1.5f);
    }
    template <class T>
    static void FindAll(engine::Node& n, std::vector<T*>& out) {
        if (auto* s = dynamic_cast<T*>(&n)) out.push_back(s);
        for (const auto& c : n.Children()) FindAll(*c, out);
    }

    engine::headless::OffscreenRenderer renderer{540, 960};
    nlohmann::json english;
    std::string widest;
    std::set<std::string> seen;
    std::map<std::string, std::string> faults;
    size_t checked = 0;
};

TEST_F(TermLayoutTest, EveryTermFitsItsBoxInEveryLanguage) {
    PlayerWithToys();
    auto* scenes = game.scenes;
    // the title, under the daily reward it opens on a new day
    scenes->ChangeScene(KQ::Scene::SceneType::TitleScene);
    RunFor(2);
    CheckScreen("TitleScene");
    while (!popups->PopupStack().empty()) {
        popups->PopHidePopup();
        RunFor(1.5f);
    }
    CheckScreen("TitleScene");
    // the popups of the title, then the play screen and every other popup over it
    const PopupType ofTheTitle[] = {
        PopupType::DailyRewardPopup, PopupType::ToyListPopup,        PopupType::ToyDetailPopup,
        PopupType::GetNewToyPopup,   PopupType::CollectionTutoPopup, PopupType::ShopPopup,
        PopupType::ShopLackPopup,    PopupType::SettingPopup,        PopupType::CoinEventAdPopup};
    for (PopupType type : ofTheTitle) OpenAndCheck(type);
    scenes->ChangeScene(KQ::Scene::SceneType::InGameScene);
    for (int f = 0; f < 400 && !game.play->IsPlaying(); ++f) Frames(1);
    ASSERT_TRUE(game.play->IsPlaying());
    CheckScreen("InGameScene");
    // the messages of the play screen, each once
    std::vector<KQ::UI::InfoToast*> toasts;
    FindAll(Root(), toasts);
    for (auto* toast : toasts)
        for (auto type : {KQ::UI::InfoToastType::EmptyItem, KQ::UI::InfoToastType::ItemTutorial,
                          KQ::UI::InfoToastType::NotEnoughBlock}) {
            toast->ShowInfoToast(type);
            RunFor(0.3f);
            CheckScreen("InGameScene with the " + std::string(KQ::UI::InfoToastTypeName(type)) + " message");
        }
    RunFor(6);
    KQ::Logic::InGameData::Instance()->unlockShowShapeID = 5;
    for (int t = 0; t <= static_cast<int>(PopupType::CoinEventAdPopup) + 8; ++t) {
        const auto type = static_cast<PopupType>(t);
        if (std::find(std::begin(ofTheTitle), std::end(ofTheTitle), type) != std::end(ofTheTitle)) continue;
        OpenAndCheck(type);
    }
    EXPECT_GT(checked, 0u) << "no label found on any screen";
    for (const auto& [key, report] : faults) ADD_FAILURE() << report;
    std::string unseen;
    for (const auto& [term, text] : english.items())
        if (!seen.count(term)) unseen += " " + term;
    if (!unseen.empty()) std::cout << "terms shown in no box built here:" << unseen << "\n";
}

}  // namespace
}  // namespace KQ::Test
