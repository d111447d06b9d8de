/*
 * Replaces a stretch of text in a copy: "abcd" with index 1, length 2 and "X" gives "aXd".
 */
#include "lib/zdlib/StringExtensions.h"

#include <algorithm>

namespace ZDLib::Extensions {

std::string ReplaceAt(std::string_view str, size_t index, size_t length, std::string_view replace) {
    std::string out(str);
    out.erase(index, std::min(length, out.size() - index));
    out.insert(index, replace);
    return out;
}

}  // namespace ZDLib::Extensions
