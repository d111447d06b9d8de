#pragma once
// The label (and optional number label) of a button.
#include <string>

#include "engine/Node.h"
#include "engine/Text.h"

namespace KQ::Base {

class ButtonWithText : public engine::Node {
  public:
    explicit ButtonWithText(std::string name = "ButtonWithText") : engine::Node(std::move(name)) {}

    void InitButtonText(const std::string& text);
    /// Also writes `number` into the number label when there is one ("FREE" for 0).
    void InitButtonText(const std::string& text, int number);

    engine::Text* buttonText = nullptr;
    engine::Text* numberText = nullptr;
};

}  // namespace KQ::Base
