/*
 * Turns the node's text settings into one draw command, and asks the installed measurer for the
 * size that text would take.
 */
#include "engine/Text.h"

namespace engine {

Text::Text(std::string name, std::string text, int fontSize)
    : Graphic(std::move(name)), text_(std::move(text)), fontSize_(fontSize) {}

Vec2 Text::PreferredSize() const {
    return TextMeasurer::Current().Measure(text_, fontSize_, bold_);
}

void Text::Draw(DrawList& list, const Affine2D& world, float alpha) const {
    Color c = GetColor();
    c.a *= alpha;
    // Alpha is tested after the inherited alpha is multiplied in, so text under a hidden parent
    // adds no command.
    if (text_.empty() || c.a <= 0 || fontSize_ <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.text = text_;
    cmd.fontSize = fontSize_;
    cmd.bold = bold_;
    cmd.align = align_;
    cmd.color = c;
    cmd.transform = world;
    cmd.rect = LocalRect();
    list.AddText(cmd);
}

}  // namespace engine
