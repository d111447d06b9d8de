#pragma once
// A line (or lines, split at '\n') of DejaVu Sans text placed in the node's rectangle.
//
// With best fit on (SetBestFit), the text is kept inside its rectangle: it is broken into lines
// at spaces to fit the rectangle's width, and when the lines still do not fit, it is drawn
// smaller, down to the smallest size given. ShownText, ShownFontSize and ShownSize tell what is
// drawn; without best fit they are the text, its size and its measure.
#include <string>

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

    /// Best fit down to `minFontSize` (at least 1); 0 turns it off.
    void SetBestFit(int minFontSize) { bestFitMin_ = minFontSize > 0 ? minFontSize : 0; }
    int BestFitMin() const { return bestFitMin_; }
    /// The text as drawn, with the line breaks best fit put in.
    const std::string& ShownText() const;
    /// The size it is drawn at.
    int ShownFontSize() const;
    /// The measure of the text as drawn, in layout units.
    Vec2 ShownSize() const;

    void Draw(DrawList& list, const Affine2D& world, float alpha) const override;

  private:
    struct Fit {
        // what the fit was made for
        std::string text;
        int fontSize = 0, minFontSize = 0;
        bool bold = false;
        Vec2 box;
        const TextMeasurer* measurer = nullptr;
        unsigned fontGeneration = 0;  // the font files it was measured with
        // what it gives
        std::string shown;
        int shownSize = 0;
        Vec2 measured;
    };
    /// The fit for the present text, size and rectangle (made again when any of them changed).
    const Fit& CurrentFit() const;

    std::string text_;
    int fontSize_;
    bool bold_ = false;
    TextAlign align_ = TextAlign::MiddleCenter;
    int bestFitMin_ = 0;
    mutable Fit fit_;
};

}  // namespace engine
