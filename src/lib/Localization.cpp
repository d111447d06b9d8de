/*
 * Serves the game's texts for one language at a time out of a single process-wide State. Text
 * lookups go through Table(), which parses the JSON on first need and keeps it until the language
 * or the resource root changes. SetLanguage drops that table, loads the new one, sets fonts for
 * the language that really loaded and only then raises LanguageChanged. Choose merely decides on a
 * code and touches no state, so its result has to be passed to SetLanguage.
 */
#include "lib/Localization.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace KQ::Util {

namespace {

constexpr const char* kEnglish = "en";

struct State {
    // Stays as asked after a fallback, while inUse then says "en".
    std::string wanted = kEnglish;  // the language asked for
    std::string inUse = kEnglish;   // the language of `table`
    std::filesystem::path readFrom;
    bool read = false;
    nlohmann::json table = nlohmann::json::object();
    // Terms already warned about; emptied whenever a table is read again.
    std::set<std::string> reportedMissing;
    std::string regularFont, boldFont;  // the fonts of `inUse` (empty: the built-in one)
};

State& Current() {
    static State state;
    return state;
}

// What is wrong with the table text of Loc/<code>.json; empty when it is a sound table.
std::string Problem(const std::optional<std::string>& text, nlohmann::json& table) {
    if (!text) return "text table not found under " + engine::Resources::Root().string();
    // Parsing without exceptions yields a discarded value on bad JSON. `table` is overwritten even
    // when a problem is returned, so the caller must not go on using it then.
    table = nlohmann::json::parse(*text, nullptr, false);
    if (table.is_discarded()) return "is not valid JSON";
    if (!table.is_object()) return "the table must be a JSON object of terms";
    for (const auto& [term, value] : table.items())
        if (!value.is_string()) return term + " must be a text";
    return {};
}

// The font files of `code` from Loc/fonts.json: the language's own entry, else "default"; a
// file that is not there leaves the built-in font, with one log line.
void SetFontOf(const std::string& code) {
    const auto text = engine::Resources::LoadText("Loc/fonts");
    // A missing file gives null and a broken one a discarded value; neither is an object, so
    // `entry` and `fallback` stay null.
    const nlohmann::json fonts = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    const nlohmann::json* entry = nullptr;
    if (fonts.is_object()) {
        if (auto it = fonts.find(code); it != fonts.end() && it->is_object())
            entry = &*it;
        else if (auto d = fonts.find("default"); d != fonts.end() && d->is_object())
            entry = &*d;
    }
    // A missing entry, a missing weight and a value that is not text all come back as an empty
    // path.
    const auto member = [](const nlohmann::json* e, const char* weight) -> std::string {
        if (!e) return {};
        auto it = e->find(weight);
        return it != e->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string regular = member(entry, "regular"), bold = member(entry, "bold");
    // The error_code overload makes a failed file check count as "not there" instead of throwing.
    std::error_code ec;
    // a line with a character of another script (the languages' own names in the settings) is
    // drawn with the fallback entry's font
    const nlohmann::json* fallback = nullptr;
    if (fonts.is_object())
        if (auto f = fonts.find("fallback"); f != fonts.end() && f->is_object()) fallback = &*f;
    std::string fallbackRegular = member(fallback, "regular"), fallbackBold = member(fallback, "bold");
    // Both weights or neither: one missing file drops the pair.
    if (fallbackRegular.empty() || fallbackBold.empty() ||
        !std::filesystem::is_regular_file(fallbackRegular, ec) ||
        !std::filesystem::is_regular_file(fallbackBold, ec)) {
        fallbackRegular.clear();
        fallbackBold.clear();
    }
    // Set before the early return below, so the fallback pair applies even when the main font is
    // the built-in one.
    engine::Resources::SetFallbackFontFiles(fallbackRegular, fallbackBold);
    if (regular.empty() || bold.empty() || !std::filesystem::is_regular_file(regular, ec) ||
        !std::filesystem::is_regular_file(bold, ec)) {
        // With neither an own nor a "default" entry the built-in font is used without a warning.
        if (entry)
            engine::Log::Warning("Loc/fonts.json: the font files of " + code +
                                 " are missing; texts are drawn with the built-in font");
        engine::Resources::SetFontFiles({}, {});
        Current().regularFont.clear();
        Current().boldFont.clear();
        return;
    }
    engine::Resources::SetFontFiles(regular, bold);
    Current().regularFont = regular;
    Current().boldFont = bold;
}

// The table of the language asked for, read once per language and resource folder (a test may
// point the resources elsewhere).
const nlohmann::json& Table() {
    State& s = Current();
    if (s.read && s.readFrom == engine::Resources::Root()) return s.table;
    // Marked as read before loading, so a failed load is not repeated on every lookup.
    s.read = true;
    s.readFrom = engine::Resources::Root();
    s.reportedMissing.clear();
    s.inUse = Localization::IsShipped(s.wanted) ? s.wanted : kEnglish;
    if (s.inUse != kEnglish) {
        const std::string problem = Problem(engine::Resources::LoadText("Loc/" + s.inUse), s.table);
        if (problem.empty()) return s.table;
        engine::Log::Warning("Loc/" + s.inUse + ".json: " + problem + "; the texts fall back to English");
        s.inUse = kEnglish;
    }
    // the English table was checked at start-up; here it is only read
    const auto text = engine::Resources::LoadText("Loc/en");
    s.table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // An unreadable table becomes an empty object, so lookups still work and each term reads as
    // itself.
    if (!s.table.is_object()) s.table = nlohmann::json::object();
    return s.table;
}

}  // namespace

const std::vector<std::string>& Localization::Shipped() {
    // The message in Choose spells these codes out by hand; change both together.
    static const std::vector<std::string> codes{"en", "de", "ko"};
    return codes;
}

bool Localization::IsShipped(std::string_view code) {
    const auto& codes = Shipped();
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::string Localization::LanguageOf(std::string_view locale) {
    std::string code;
    // Stops at the first non-letter: "de_DE.UTF-8" ends at "_" and gives "de". The result may be a
    // language without a table, such as "fr", so callers check IsShipped. The unsigned char casts
    // matter because isalpha and tolower are undefined for negative values.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code == "c" || code == "posix") return {};
    return code;
}

std::optional<std::string> Localization::Choose(const std::string& commandLine,
                                                const std::vector<std::string>& system, const char* langEnv,
                                                std::string& error) {
    // An empty stored choice is never a shipped code, so that step is passed over.
    return Choose(commandLine, {}, system, langEnv, error);
}

std::optional<std::string> Localization::Choose(const std::string& commandLine, const std::string& stored,
                                                const std::vector<std::string>& system, const char* langEnv,
                                                std::string& error) {
    if (!commandLine.empty()) {
        // Compared exactly, without LanguageOf: "de" passes, "de_DE" is refused.
        if (IsShipped(commandLine)) return commandLine;
        error = "--lang needs one of en, de, ko, got \"" + commandLine + "\"";
        return std::nullopt;
    }
    if (IsShipped(stored)) return stored;
    // The system's order decides: with "fr-FR", "de-AT", French is skipped and "de" is returned
    // before LANG is looked at.
    for (const std::string& locale : system)
        if (const std::string code = LanguageOf(locale); IsShipped(code)) return code;
    if (langEnv)
        if (const std::string code = LanguageOf(langEnv); IsShipped(code)) return code;
    return std::string(kEnglish);
}

void Localization::SetLanguage(const std::string& code) {
    State& s = Current();
    // Empty before the first read, so a first call raises the event even for English.
    const std::string before = s.read ? s.inUse : std::string();
    s.wanted = IsShipped(code) ? code : kEnglish;
    s.read = false;
    // Must run before SetFontOf, since a fallback may change inUse.
    Table();
    SetFontOf(s.inUse);
    // Compares what loaded, not what was asked for: going from "en" to a broken "de" table stays
    // at "en" and raises nothing.
    if (s.inUse != before) LanguageChanged().Invoke();
}

engine::Event<>& Localization::LanguageChanged() {
    static engine::Event<> changed;
    return changed;
}

std::string Localization::Language() {
    // Called for its effect: inUse is only settled once the table is read.
    Table();
    return Current().inUse;
}

namespace {
std::string& SystemCode() {
    static std::string code = kEnglish;
    return code;
}
}  // namespace

void Localization::SetSystemLanguage(const std::string& code) {
    SystemCode() = IsShipped(code) ? code : kEnglish;
}

std::string Localization::SystemLanguage() {
    return SystemCode();
}

std::string Localization::FontFile(bool bold) {
    // Does not load anything; empty until SetLanguage has set a font.
    return bold ? Current().boldFont : Current().regularFont;
}

bool Localization::Check(std::string& error) {
    // A local table, so the check leaves the language in use untouched.
    nlohmann::json table;
    const std::string problem = Problem(engine::Resources::LoadText("Loc/en"), table);
    if (problem.empty()) return true;
    error = "Loc/en.json: " + problem;
    return false;
}

std::string Localization::Term(const std::string& term) {
    if (term.empty()) return {};
    const nlohmann::json& table = Table();
    if (const auto it = table.find(term); it != table.end() && it->is_string()) return it->get<std::string>();
    State& s = Current();
    // insert reports true only for a new term, which limits the warning to one.
    if (s.reportedMissing.insert(term).second)
        engine::Log::Warning("no text for the term " + term + " in Loc/" + s.inUse);
    return term;
}

std::string Localization::Term(const std::string& term, const std::string& value) {
    std::string text = Term(term);
    // Searching resumes behind the inserted value, so a value that itself contains "XX" cannot
    // loop forever. "XX Coins" with "120" is replaced at 0 and searched again from 3.
    for (size_t at = text.find("XX"); at != std::string::npos; at = text.find("XX", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

}  // namespace KQ::Util
