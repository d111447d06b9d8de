/*
 * Reads the bucket's small text files into section lists, links, names and colour codes. The
 * public functions share Trim and keep no state between calls; bad content comes back as an empty
 * or shorter result, or as false, not as an exception of their own. ParsePromoteList starts from
 * EmptySections, so its result has all five sections even for an empty file.
 */
#include "services/crosspromo/CrossPromoText.h"

#include <cctype>

namespace NewCrossPromotion {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Decodes each character, because the lead byte alone cannot show an overlong or forbidden value.
// For C3 A9 the lead gives 3, and (3 << 6) | 0x29 is 0xE9, which is accepted; C0 80 gives 0 in two
// bytes and is refused.
bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the character's last byte, so a character cut off at the end
        // fails before it is read.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // overlong forms, surrogates and values past the last code point
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

CrossAppDic CrossPromoText::EmptySections() {
    CrossAppDic dic;
    // `none` is left out on purpose: ParsePromoteList finds no section for it and so drops names
    // that come before the first header.
    for (auto t : {CrossPromoType::inter, CrossPromoType::banner, CrossPromoType::banner_icon,
                   CrossPromoType::video, CrossPromoType::banner_video})
        dic[t] = {};
    return dic;
}

std::string CrossPromoText::Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

CrossAppDic CrossPromoText::ParsePromoteList(std::string_view text, std::string_view ownName) {
    CrossAppDic dic = EmptySections();
    CrossPromoType current = CrossPromoType::none;
    size_t start = 0;
    // With "<=", a text ending in a line feed gives one last empty line, which is skipped; the
    // last real line needs no line feed.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (line.find('-') != std::string::npos) {
            // The line is not empty here, so dropping its first character is valid. "-video"
            // switches to video; "-none" or an unknown kind leaves the current section.
            const auto kind = ParseCrossPromoType(std::string_view(line).substr(1));
            if (kind && *kind != CrossPromoType::none) current = *kind;
            continue;
        }
        // An exact, case-sensitive match with the trimmed line. Repeated names are kept, in file
        // order.
        if (line == ownName) continue;
        auto it = dic.find(current);
        if (it != dic.end()) it->second.push_back(line);
    }
    return dic;
}

bool CrossPromoText::ParseAppLink(std::string_view text, std::string& andLink, std::string& iosLink) {
    // Cleared first, so a refused file cannot leave old links behind. True means only that there
    // were two parts; either may still be empty, which the records' completeness checks catch.
    andLink.clear();
    iosLink.clear();
    const size_t lf = text.find('\n');
    if (lf == std::string_view::npos || text.find('\n', lf + 1) != std::string_view::npos) return false;
    andLink = Trim(text.substr(0, lf));
    iosLink = Trim(text.substr(lf + 1));
    return true;
}

std::string CrossPromoText::CleanAppName(std::string_view text) {
    std::string name = Trim(text);
    if (name.size() > 100 || !IsValidUtf8(name)) return {};
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return {};
    return name;
}

std::string CrossPromoText::CleanColorCode(std::string_view text) {
    std::string code = Trim(text);
    // Cuts a single "#", since ApplyPlayColor puts its own in front.
    if (!code.empty() && code.front() == '#') code.erase(0, 1);
    return code;
}

bool CrossPromoText::IsHexColorCode(std::string_view code) {
    // Stricter than ParseHtmlColor, which also reads 3 and 4 digits; the code must come without
    // "#".
    if (code.size() != 6 && code.size() != 8) return false;
    for (const char c : code)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace NewCrossPromotion
