#pragma once
// A label that shows a localization term and follows the language: put it on a Text, and the
// Text shows the term's text now and again after every language change.
//
//   KQ::Util::Localize::On(*titleText, "storeTitle");
//   KQ::Util::Localize::On(*coinText, "coin").SetValue("120");   // "XX Coins" → "120 Coins"
//   KQ::Util::Localize::On(*bestText, "bestScore").SetFormat(
//       [](const std::string& text) { return text + " 80"; });
//
// It is a child node of the label, so it goes with it; its language subscription ends with it.
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace KQ::Util {

class Localize : public engine::Node {
  public:
    /// Builds the label's text from the term's text (it may fill in numbers).
    using Format = std::function<std::string(const std::string& termText)>;

    /// The Localize of `label` (made as its child when it has none), showing `term`.
    static Localize& On(engine::Text& label, std::string term);
    /// The Localize of `label`, or nullptr.
    static Localize* Of(const engine::Text& label);

    explicit Localize(engine::Text& label);

    /// Shows `term` (keeps the value or format given before).
    Localize& SetTerm(std::string term);
    /// Fills each "XX" of the term's text with `value`.
    Localize& SetValue(std::string value);
    /// Builds the text with `format` from the term's text (replaces a value given before).
    Localize& SetFormat(Format format);
    /// Sets the label's text again from the term in the language in use.
    void Refresh();

    const std::string& Term() const { return term_; }
    /// The label's text as the term makes it in the language in use.
    std::string Text() const;
    engine::Text& Label() const { return label_; }

  private:
    engine::Text& label_;
    std::string term_;
    std::string value_;
    bool hasValue_ = false;
    Format format_;
    engine::Subscription languageChanged_;
};

}  // namespace KQ::Util
