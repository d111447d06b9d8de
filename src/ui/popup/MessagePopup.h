#pragma once
// A plain message dialog: a panel with a title, a message, an OK button and a close button.
// It grows in and shrinks out; the back key, either button and a tap on the backdrop close it.
#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/ButtonWithText.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {

class MessagePopup : public KQ::Base::PopupBase {
  public:
    explicit MessagePopup(std::string name = "MessagePopup", std::string title = "Notice",
                          std::string message = {});

    /// Changes the texts (also while open).
    void SetContent(const std::string& title, const std::string& message);

    engine::Image* panel = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* messageText = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;
    KQ::Base::ButtonBase* okButton = nullptr;
    KQ::Base::ButtonWithText* okButtonText = nullptr;
};

}  // namespace KQ::UI
