/*
 * Checks how the game picks its language, loads that language's table of terms and keeps labels in
 * step with it. The first two tests need no setup: one runs the choice of language as a pure table
 * of inputs and answers, the other compares the shipped tables with each other. The rest share a
 * fixture, because the resource root and the current language are global state that each test
 * changes. They set the root first and the language second, then read terms, fonts, labels or
 * captured log lines.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "lib/Localization.h"
#include "lib/Localize.h"
#include "lib/TermTables.h"

using KQ::Util::Localization;
namespace fs = std::filesystem;

namespace {

// Puts the resources back and the texts in English after each test.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override { before_ = engine::Resources::Root(); }
    void TearDown() override {
        // The root goes back before the language is set, so English is selected against the
        // original resources and not against the temporary folder that the next line deletes.
        engine::Resources::SetRoot(before_);
        Localization::SetLanguage("en");
        // Stays empty in a test that never called UseTables, and then there is nothing to delete.
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // A resource folder holding only the given Loc files (name → content).
    void UseTables(const std::map<std::string, std::string>& files) {
        // The process id keeps test processes running side by side out of each other's folder.
        // Within one process the name repeats, so the old folder is removed first; otherwise a
        // de.json from an earlier call would still be there when a test wants it missing.
        dir_ = fs::temp_directory_path() / ("loc-test-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Loc");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // fully written before the root points at them.
        for (const auto& [name, content] : files) std::ofstream(dir_ / "Loc" / name) << content;
        engine::Resources::SetRoot(dir_);
    }
    fs::path before_, dir_;
};

// The placeholders of a text: every "XX" and anything in braces or after a percent sign.
std::multiset<std::string> Placeholders(const std::string& text) {
    // A multiset, so a translation may reorder its placeholders but must keep how often each
    // occurs: "XX Coins, XX!" gives "XX" twice.
    std::multiset<std::string> out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "XX") == 0) {
            out.insert("XX");
            ++i;
        } else if (text[i] == '{') {
            const size_t end = text.find('}', i);
            if (end == std::string::npos) break;
            out.insert(text.substr(i, end - i + 1));
            i = end;
        } else if (text[i] == '%' && i + 1 < text.size() &&
                   std::isalnum(static_cast<unsigned char>(text[i + 1]))) {
            // Takes only the percent sign and one character, so "%d" counts, while "50% off" gives
            // nothing because a space follows the sign.
            out.insert(text.substr(i, 2));
            ++i;
        }
    }
    return out;
}

TEST(LocalizationChoice, CommandLineThenStoredThenSystemThenLangThenEnglish) {
    struct Case {
        std::string commandLine;
        std::string stored;  // the settings' choice, empty for the system's language
        std::vector<std::string> system;
        const char* langEnv;
        std::optional<std::string> expected;  // nothing: refused
    };
    // Codes from the system and the environment are matched loosely, "de_DE" giving "de" and "KO"
    // giving "ko". The command line must match exactly, so "EN" is refused, and a refusal does not
    // fall through to the later sources.
    const Case cases[] = {
        {"ko", "", {"de_DE"}, "de_DE.UTF-8", "ko"},
        {"de", "", {}, nullptr, "de"},
        {"", "", {"de_DE"}, "ko_KR.UTF-8", "de"},
        {"", "", {"KO"}, nullptr, "ko"},
        // the first shipped one of the system's list
        {"", "", {"fr_FR", "ko_KR", "de"}, nullptr, "ko"},
        {"", "", {"fr_FR"}, "de_AT.UTF-8", "de"},
        {"", "", {}, "ko_KR.UTF-8", "ko"},
        {"", "", {}, "ko-KR", "ko"},
        {"", "", {}, "C", "en"},
        {"", "", {}, "POSIX", "en"},
        {"", "", {}, "", "en"},
        {"", "", {}, nullptr, "en"},
        {"", "", {"fr"}, "ja_JP.UTF-8", "en"},
        // a code that is not shipped never becomes a path
        {"", "", {"../../etc/passwd"}, "../de", "en"},
        {"", "", {"de/../../x"}, nullptr, "de"},
        {"fr", "", {"de"}, nullptr, std::nullopt},
        {"../en", "", {}, nullptr, std::nullopt},
        {"EN", "", {}, nullptr, std::nullopt},
        // the player's own choice comes after --lang and before the system's
        {"", "ko", {"de_DE"}, "de_DE.UTF-8", "ko"},
        {"de", "ko", {}, nullptr, "de"},
        {"", "de", {}, nullptr, "de"},
        {"", "fr", {"ko"}, nullptr, "ko"},
        {"", "../en", {}, "de_DE", "de"},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto chosen = Localization::Choose(c.commandLine, c.stored, c.system, c.langEnv, error);
        const std::string what = c.commandLine + " / " + (c.system.empty() ? "" : c.system[0]) + " / " +
                                 (c.langEnv ? c.langEnv : "(unset)");
        EXPECT_EQ(chosen, c.expected) << what;
        if (!c.expected) {
            EXPECT_NE(error.find("--lang"), std::string::npos) << error;
        }
    }
}

TEST(LocalizationTables, GermanAndKoreanHoldEnglishTermsWithTheirPlaceholders) {
    const nlohmann::json en = KQ::Test::ShippedTermTable("en");
    ASSERT_TRUE(en.is_object());
    for (const std::string code : {"de", "ko"}) {
        const nlohmann::json table = KQ::Test::ShippedTermTable(code);
        ASSERT_TRUE(table.is_object()) << code;
        for (const auto& [term, text] : en.items()) {
            // Must stop the test on failure: the table is const, and indexing a const json object
            // with an absent key is undefined.
            ASSERT_TRUE(table.contains(term)) << code << " lacks " << term;
            ASSERT_TRUE(table[term].is_string()) << code << ": " << term;
            EXPECT_EQ(Placeholders(table[term].get<std::string>()), Placeholders(text.get<std::string>()))
                << code << ": " << term;
        }
        // The reverse direction. Together with the loop above it makes both key sets equal.
        for (const auto& [term, text] : table.items())
            EXPECT_TRUE(en.contains(term)) << code << " adds " << term;
    }
}

TEST_F(LocalizationTest, ShippedLanguageReadsItsTableAndFont) {
    engine::Resources::SetRoot(BLOCKYARD_RESOURCES);
    Localization::SetLanguage("de");
    EXPECT_EQ(Localization::Language(), "de");
    EXPECT_EQ(Localization::Term("toy_duck"), "Ente");
    EXPECT_EQ(engine::Resources::FontFile(false).filename(), "DejaVuSans.ttf");
    Localization::SetLanguage("ko");
    EXPECT_EQ(Localization::Term("toy_duck"), "오리");
    EXPECT_EQ(engine::Resources::FontFile(false).filename(), "NanumGothic.ttf");
    EXPECT_EQ(engine::Resources::FontFile(true).filename(), "NanumGothicBold.ttf");
    // a title that must be drawn in the language's own face reads it here
    EXPECT_EQ(Localization::FontFile(true), engine::Resources::FontFile(true).string());
    // Going back must also undo the Korean font, not just the texts.
    Localization::SetLanguage("en");
    EXPECT_EQ(Localization::Term("toy_duck"), "Duck");
    EXPECT_EQ(engine::Resources::FontFile(false).filename(), "DejaVuSans.ttf");
}

TEST_F(LocalizationTest, MissingOrBrokenTableFallsBackToEnglishWithOneLine) {
    const std::string en = R"({"hello": "Hello", "coin": "XX Coins"})";
    // In turn: no German file, JSON cut off before its closing brace, an array instead of an
    // object, and one value that is not a string. In the last case "hello" is valid, yet English
    // is still expected for it, so one bad entry rejects the whole table.
    const std::map<std::string, std::string> broken[] = {
        {{"en.json", en}},
        {{"en.json", en}, {"de.json", "{\"hello\": \"Hallo\""}},
        {{"en.json", en}, {"de.json", "[\"Hallo\"]"}},
        {{"en.json", en}, {"de.json", R"({"hello": "Hallo", "coin": 3})"}},
    };
    for (const auto& files : broken) {
        UseTables(files);
        engine::LogCapture log;
        Localization::SetLanguage("de");
        EXPECT_EQ(Localization::Language(), "en");
        EXPECT_EQ(Localization::Term("hello"), "Hello");
        EXPECT_EQ(Localization::Term("coin"), "XX Coins");
        // The count is taken after two lookups, so it also shows that they do not repeat the
        // message. The file's content is read only when a second file exists, since at() would
        // throw otherwise.
        EXPECT_EQ(log.Count("Loc/de.json"), 1) << (files.size() > 1 ? files.at("de.json") : "missing");
        EXPECT_EQ(log.Count("English"), 1);
    }
}

TEST_F(LocalizationTest, MissingTermShowsItselfAndIsLoggedOnce) {
    UseTables({{"en.json", R"({"hello": "Hello"})"}, {"de.json", R"({"hello": "Hallo"})"}});
    Localization::SetLanguage("de");
    engine::LogCapture log;
    EXPECT_EQ(Localization::Term("hello"), "Hallo");
    EXPECT_EQ(Localization::Term("goodbye"), "goodbye");
    EXPECT_EQ(Localization::Term("goodbye"), "goodbye");
    // A second unknown term gets its own line, so the limit is one line per term, not one overall.
    EXPECT_EQ(Localization::Term("later"), "later");
    EXPECT_EQ(log.Count("goodbye"), 1);
    EXPECT_EQ(log.Count("later"), 1);
}

TEST_F(LocalizationTest, LabelsFollowTheLanguageWithTheirValuesAndGoQuietly) {
    UseTables({{"en.json", R"({"hello": "Hello", "coin": "XX Coins, XX!"})"},
               {"de.json", R"({"hello": "Hallo", "coin": "XX Münzen, XX!"})"}});
    Localization::SetLanguage("en");
    engine::Text plain, counted, formatted;
    KQ::Util::Localize::On(plain, "hello");
    // The value replaces every "XX", so "XX Coins, XX!" becomes "120 Coins, 120!".
    KQ::Util::Localize::On(counted, "coin").SetValue("120");
    KQ::Util::Localize::On(formatted, "hello").SetFormat([](const std::string& t) { return t + " 7"; });
    EXPECT_EQ(plain.GetText(), "Hello");
    EXPECT_EQ(counted.GetText(), "120 Coins, 120!");
    EXPECT_EQ(formatted.GetText(), "Hello 7");
    // Calling On again for a label returns the same object with its term changed, so the next line
    // has to put "hello" back for the checks below.
    EXPECT_EQ(&KQ::Util::Localize::On(plain, "coin"), KQ::Util::Localize::Of(plain)) << "one per label";
    KQ::Util::Localize::On(plain, "hello");

    // No label is touched after this call; value and format must survive and be applied again to
    // the German text.
    Localization::SetLanguage("de");
    EXPECT_EQ(plain.GetText(), "Hallo");
    EXPECT_EQ(counted.GetText(), "120 Münzen, 120!");
    EXPECT_EQ(formatted.GetText(), "Hallo 7");

    {
        // Destroyed at the end of this block while its localizer is still attached, just before
        // the next language change.
        engine::Text gone;
        KQ::Util::Localize::On(gone, "hello");
    }
    Localization::SetLanguage("en");  // the label that went is not reached
    EXPECT_EQ(plain.GetText(), "Hello");
}

}  // namespace
