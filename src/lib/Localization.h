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
};

}  // namespace KQ::Util
