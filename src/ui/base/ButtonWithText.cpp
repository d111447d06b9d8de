/*
 * Writes a button's captions; either label may be null, and its part of the text is then skipped.
 */
#include "ui/base/ButtonWithText.h"

namespace KQ::Base {

void ButtonWithText::InitButtonText(const std::string& text) {
    if (buttonText) buttonText->SetText(text);
}

void ButtonWithText::InitButtonText(const std::string& text, int number) {
    InitButtonText(text);
    if (numberText) numberText->SetText(number == 0 ? "FREE" : std::to_string(number));
}

}  // namespace KQ::Base
