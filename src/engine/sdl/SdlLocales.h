#pragma once
// The languages the player's system prefers, as SDL reports them.
#include <string>
#include <vector>

namespace engine::sdl {

/// The system's preferred locales, most wanted first ("de_DE", "ko", ...); empty when the
/// system names none or SDL cannot tell.
std::vector<std::string> PreferredLocales();

}  // namespace engine::sdl
