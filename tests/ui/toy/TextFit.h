#pragma once
// Texts that run out of their box: every active, non-empty text under a node whose measure as
// drawn (after best fit, with the measurer installed, the real font once a renderer exists) is
// wider or taller than its rectangle.
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Text.h"

namespace KQ::Test {

inline void CollectTextsOutOfTheirBox(engine::Node& node, const std::string& path,
                                      std::vector<std::string>& out) {
    if (!node.ActiveSelf()) return;
    const std::string here = path.empty() ? node.Name() : path + "/" + node.Name();
    if (auto* t = dynamic_cast<engine::Text*>(&node); t && !t->GetText().empty()) {
        const engine::Vec2 shown = t->ShownSize(), box = t->RectSize();
        if (shown.x > box.x + 0.5f || shown.y > box.y + 0.5f)
            out.push_back(here + " \"" + t->GetText() + "\" " + std::to_string(shown.x) + " x " +
                          std::to_string(shown.y) + " in " + std::to_string(box.x) + " x " +
                          std::to_string(box.y));
    }
    for (const auto& c : node.Children()) CollectTextsOutOfTheirBox(*c, here, out);
}

/// "path "text" w x h in bw x bh" for each text out of its box under `root`.
inline std::vector<std::string> TextsOutOfTheirBox(engine::Node& root) {
    std::vector<std::string> out;
    CollectTextsOutOfTheirBox(root, "", out);
    return out;
}

}  // namespace KQ::Test
