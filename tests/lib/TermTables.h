#pragma once
// The term tables the game ships (resources/Loc/<code>.json), read as they stand.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace KQ::Test {

/// The shipped table of `code`; a discarded value when it does not parse.
inline nlohmann::json ShippedTermTable(const std::string& code) {
    std::ifstream in(std::filesystem::path(BLOCKYARD_RESOURCES) / "Loc" / (code + ".json"));
    return nlohmann::json::parse(in, nullptr, false);
}

}  // namespace KQ::Test
