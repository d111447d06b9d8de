#pragma once
// A line (or lines, split at '\n') of DejaVu Sans text placed in the node's rectangle.
#include "engine/DrawList.h"
#include "engine/Graphic.h"

namespace engine {

class Text : public Graphic {
  public:
    explicit Text(std::string name = "Text", std::string text = {}, int fontSize = 48);

    const std::string& GetText() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    /// Size in layout units (the backend scales it with the node's world scale).
    int FontSize() const { return fontSize_; }
    void SetFontSize(int s) { fontSize_ = s; }
    bool Bold() const { return bold_; }
    void SetBold(bool b) { bold_ = b; }
    TextAlign Alignment() const { return align_; }
    void SetAlignment(TextAlign a) { align_ = a; }
    /// The text's size in layout units, as the installed measurer sees it.
    Vec2 PreferredSize() const;

    void Draw(DrawList& list, const Affine2D& world, float alpha) const override;

  private:
    std::string text_;
    int fontSize_;
    bool bold_ = false;
    TextAlign align_ = TextAlign::MiddleCenter;
};

}  // namespace engine
