#include "lib/Localization.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace KQ::Util {

namespace {

// The table is read once per resource folder (a test may point the resources elsewhere).
const nlohmann::json& Table() {
    static std::filesystem::path readFrom;
    static nlohmann::json table;
    static bool read = false;
    if (!read || readFrom != engine::Resources::Root()) {
        read = true;
        readFrom = engine::Resources::Root();
        const auto text = engine::Resources::LoadText("Loc/en");
        table = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (!table.is_object()) table = nlohmann::json::object();
    }
    return table;
}

}  // namespace

bool Localization::Check(std::string& error) {
    const std::string file = "Loc/en.json";
    const auto text = engine::Resources::LoadText("Loc/en");
    if (!text) {
        error = file + ": text table not found under " + engine::Resources::Root().string();
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        error = file + ": is not valid JSON";
        return false;
    }
    if (!j.is_object()) {
        error = file + ": the table must be a JSON object of terms";
        return false;
    }
    for (const auto& [term, value] : j.items())
        if (!value.is_string()) {
            error = file + ": " + term + " must be a text";
            return false;
        }
    return true;
}

std::string Localization::Term(const std::string& term) {
    if (term.empty()) return {};
    const nlohmann::json& table = Table();
    if (const auto it = table.find(term); it != table.end() && it->is_string()) return it->get<std::string>();
    engine::Log::Warning("no text for the term " + term + " in Loc/en");
    return term;
}

}  // namespace KQ::Util
