/*
 * Ties a label's text to a localization term through a child node found by its fixed name. Each
 * setter, and each language change, ends in Refresh, which builds the text anew and writes it to
 * the label.
 */
#include "lib/Localize.h"

#include "lib/Localization.h"

namespace KQ::Util {

namespace {
constexpr const char* kNodeName = "Localize";
}

Localize& Localize::On(engine::Text& label, std::string term) {
    Localize* l = Of(label);
    // Reusing the existing child keeps its value or format and avoids a second subscription.
    if (!l) l = label.AddChild<Localize>(label);
    l->SetTerm(std::move(term));
    return *l;
}

Localize* Localize::Of(const engine::Text& label) {
    return label.GetChildOrNull<Localize>(kNodeName);
}

Localize::Localize(engine::Text& label)
    : engine::Node(kNodeName),
      label_(label),
      languageChanged_(Localization::LanguageChanged().Add([this] { Refresh(); })) {}

Localize& Localize::SetTerm(std::string term) {
    term_ = std::move(term);
    Refresh();
    return *this;
}

Localize& Localize::SetValue(std::string value) {
    value_ = std::move(value);
    hasValue_ = true;
    // Text() asks for a format first, so an old one would hide the new value.
    format_ = nullptr;
    Refresh();
    return *this;
}

Localize& Localize::SetFormat(Format format) {
    format_ = std::move(format);
    hasValue_ = false;
    Refresh();
    return *this;
}

std::string Localize::Text() const {
    if (format_) return format_(Localization::Term(term_));
    if (hasValue_) return Localization::Term(term_, value_);
    return Localization::Term(term_);
}

void Localize::Refresh() {
    label_.SetText(Text());
}

}  // namespace KQ::Util
