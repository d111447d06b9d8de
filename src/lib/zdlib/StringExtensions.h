#pragma once
// Text helpers of the shared library.
#include <string>
#include <string_view>

namespace ZDLib::Extensions {

/// Removes min(length, size − index) characters at index, then inserts `replace` there.
/// index must not lie beyond the end of str.
std::string ReplaceAt(std::string_view str, size_t index, size_t length, std::string_view replace);

}  // namespace ZDLib::Extensions
