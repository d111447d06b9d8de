/*
 * Measures and draws text, either as it stands or fitted to its rectangle. With a best-fit minimum
 * above zero, Draw and the Shown getters go through CurrentFit, which keeps its last result in
 * fit_ and works it out again when an input differs. Fitting tries sizes downwards and wraps the
 * original text anew at each one.
 */
#include "engine/Text.h"

#include <algorithm>

#include "engine/Resources.h"

namespace engine {

namespace {

/// `text` broken into lines at spaces so that each line is at most `width` wide at `size`
/// (a word wider than that keeps a line of its own); its own line breaks stay.
std::string Wrap(const std::string& text, int size, bool bold, float width, TextMeasurer& m) {
    std::string out;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const std::string para =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        size_t at = 0;
        // The <= gives an empty paragraph one pass and turns a trailing space into a last empty
        // word, so "a " keeps its space if it fits.
        while (at <= para.size()) {
            size_t space = para.find(' ', at);
            if (space == std::string::npos) space = para.size();
            const std::string word = para.substr(at, space - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            // Greedy: if "aa bb" fits but "aa bb cc" does not, "cc" starts the next line. A line's
            // first word is taken unmeasured, so no empty line is put before an overlong word.
            if (!line.empty() && m.Measure(longer, size, bold).x > width) {
                out += line + "\n";
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        out += line;
        if (end == std::string::npos) break;
        out += "\n";
        start = end + 1;
    }
    return out;
}

}  // namespace

Text::Text(std::string name, std::string text, int fontSize)
    : Graphic(std::move(name)), text_(std::move(text)), fontSize_(fontSize) {}

Vec2 Text::PreferredSize() const {
    return TextMeasurer::Current().Measure(text_, fontSize_, bold_);
}

const Text::Fit& Text::CurrentFit() const {
    TextMeasurer& m = TextMeasurer::Current();
    const Vec2 box = RectSize();
    const unsigned generation = Resources::FontGeneration();
    // The mutable cache is overwritten in place, so a reference from ShownText changes with the
    // next refit.
    Fit& f = fit_;
    // another font (the language changed) measures the same text differently
    if (f.measurer == &m && f.fontGeneration == generation && f.text == text_ && f.fontSize == fontSize_ &&
        f.minFontSize == bestFitMin_ && f.bold == bold_ && f.box.x == box.x && f.box.y == box.y)
        return f;
    f.text = text_;
    f.fontSize = fontSize_;
    f.minFontSize = bestFitMin_;
    f.bold = bold_;
    f.box = box;
    f.measurer = &m;
    f.fontGeneration = generation;
    f.shown = text_;
    f.shownSize = fontSize_;
    f.measured = m.Measure(text_, fontSize_, bold_);
    // The inputs are already stored, so this unwrapped result is cached too.
    if (text_.empty() || fontSize_ <= 0) return f;
    // the largest size whose wrapped lines fit the box; the smallest size when none does
    const int smallest = std::min(bestFitMin_, fontSize_);
    // With size 48 and minimum 20 this tries 48, 47 and so on to 20; with size 12 and minimum 20
    // it tries 12 once. If no size fits, the last attempt stays and may overflow the box.
    for (int size = fontSize_; size >= smallest; --size) {
        f.shown = Wrap(text_, size, bold_, box.x, m);
        f.shownSize = size;
        f.measured = m.Measure(f.shown, size, bold_);
        if (f.measured.x <= box.x && f.measured.y <= box.y) break;
    }
    return f;
}

const std::string& Text::ShownText() const {
    return bestFitMin_ > 0 ? CurrentFit().shown : text_;
}

int Text::ShownFontSize() const {
    return bestFitMin_ > 0 ? CurrentFit().shownSize : fontSize_;
}

Vec2 Text::ShownSize() const {
    return bestFitMin_ > 0 ? CurrentFit().measured : PreferredSize();
}

void Text::Draw(DrawList& list, const Affine2D& world, float alpha) const {
    Color c = GetColor();
    c.a *= alpha;
    // Leaving before CurrentFit spares invisible text the wrapping and measuring.
    if (text_.empty() || c.a <= 0 || fontSize_ <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    if (bestFitMin_ > 0) {
        const Fit& fit = CurrentFit();
        cmd.text = fit.shown;
        cmd.fontSize = fit.shownSize;
    } else {
        cmd.text = text_;
        cmd.fontSize = fontSize_;
    }
    cmd.bold = bold_;
    cmd.align = align_;
    cmd.color = c;
    cmd.transform = world;
    cmd.rect = LocalRect();
    list.AddText(cmd);
}

}  // namespace engine
