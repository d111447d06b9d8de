#pragma once
// Reading the promotion bucket's text files: the promotion list, the store-link file, and the
// name and colour texts. Plain rules on plain text, so a bad file can only leave a record
// incomplete, never stop the game.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/crosspromo/CrossPromoType.h"

namespace NewCrossPromotion {

using CrossAppDic = std::map<CrossPromoType, std::vector<std::string>>;

class CrossPromoText {
  public:
    /// The five sections (inter, banner, banner_icon, video, banner_video), all empty.
    static CrossAppDic EmptySections();
    /// The list file: a line holding "-" is a section header naming a kind after its first
    /// character (a kind that is no section keeps the current one); any other line is an app of
    /// the current section unless it is `ownName`. Empty lines are skipped, a trailing CR is cut
    /// and blanks around a line are trimmed; names before the first header belong nowhere.
    static CrossAppDic ParsePromoteList(std::string_view text, std::string_view ownName);
    /// The link file: split at line feeds; exactly two parts are the Android and the iPhone
    /// store links (each trimmed), anything else (a final line feed included) gives no links.
    static bool ParseAppLink(std::string_view text, std::string& andLink, std::string& iosLink);
    /// The text without blanks (spaces, tabs, CR, LF) around it.
    static std::string Trim(std::string_view text);
    /// An app name as shown: trimmed; empty when it is not UTF-8, holds a control character or
    /// is longer than 100 bytes.
    static std::string CleanAppName(std::string_view text);
    /// A colour code as the views read it: trimmed, a leading "#" cut.
    static std::string CleanColorCode(std::string_view text);
    /// True for 6 or 8 hexadecimal digits (RRGGBB or RRGGBBAA).
    static bool IsHexColorCode(std::string_view code);
};

}  // namespace NewCrossPromotion
