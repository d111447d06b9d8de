#pragma once
// The game's texts by localization term, in the language in use: one table per language in
// resources/Loc/<code>.json (English, German, Korean). English is the fallback: a missing or broken
// table of another language reads as English; a missing term reads as itself, with one warning
// per term. Each language names its font in resources/Loc/fonts.json.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"

namespace KQ::Util {

class Localization {
  public:
    /// The language codes the game ships a table for, English first.
    static const std::vector<std::string>& Shipped();
    static bool IsShipped(std::string_view code);
    /// The language code of a locale name ("de_DE.UTF-8", "ko-KR", "DE" → "de", "ko", "de"); empty
    /// for a name without one ("C", "POSIX", "").
    static std::string LanguageOf(std::string_view locale);
    /// The language to play in: `commandLine` when given (nothing, with one line in `error`, when
    /// it is not shipped), else the first shipped language of the system's preferred locales,
    /// else the one of `langEnv` (the LANG variable, may be null), else English.
    static std::optional<std::string> Choose(const std::string& commandLine,
                                             const std::vector<std::string>& system, const char* langEnv,
                                             std::string& error);
    /// The same with the player's own choice from the settings (`stored`, a shipped code or
    /// empty for the system's language) taking the place after `commandLine`.
    static std::optional<std::string> Choose(const std::string& commandLine, const std::string& stored,
                                             const std::vector<std::string>& system, const char* langEnv,
                                             std::string& error);

    /// The language the system's settings choose (what "System" in the settings means), set by
    /// start-up; English until then.
    static void SetSystemLanguage(const std::string& code);
    static std::string SystemLanguage();

    /// Reads the table of `code` (a shipped code; anything else reads as English) and sets its
    /// font. A missing or broken table falls back to English with one log line.
    static void SetLanguage(const std::string& code);
    /// The language in use ("en" after a fallback).
    static std::string Language();
    /// The font file the language in use draws with, from Loc/fonts.json (its own entry, else
    /// "default"); empty when the built-in font stands in. Every label is drawn in it, so a
    /// title that must not fall back to the English face needs nothing more.
    static std::string FontFile(bool bold);

    /// The text of `term` in the language in use (the term itself when it is missing).
    static std::string Term(const std::string& term);
    /// The text of `term` with each "XX" in it replaced by `value`.
    static std::string Term(const std::string& term, const std::string& value);

    /// Raised after SetLanguage changed the language (or its font); labels re-set their texts.
    static engine::Event<>& LanguageChanged();
    /// Start-up's content check of the English table: false with one line naming the file and
    /// what is wrong when it is missing, does not parse, or holds a term that is not a text.
    static bool Check(std::string& error);
};

}  // namespace KQ::Util
