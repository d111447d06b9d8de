#include "lib/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace KQ::Util {

std::string Localization::Term(const std::string& term) {
    if (term.empty()) return {};
    const auto text = engine::Resources::LoadText("Loc/en");
    if (text) {
        const auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j.contains(term) && j[term].is_string()) return j[term].get<std::string>();
    }
    engine::Log::Warning("no text for the term " + term + " in Loc/en");
    return term;
}

}  // namespace KQ::Util
