#pragma once
// The game's texts by localization term. Until the languages arrive every term reads from the
// English table (resources/Loc/en.json, read once); a missing term reads as itself, with a
// warning.
#include <string>

namespace KQ::Util {

class Localization {
  public:
    /// The English text of `term` (the term itself when the table or the term is missing).
    static std::string Term(const std::string& term);
    /// Start-up's content check of the English table: false with one line naming the file and
    /// what is wrong when it is missing, does not parse, or holds a term that is not a text.
    static bool Check(std::string& error);
};

}  // namespace KQ::Util
