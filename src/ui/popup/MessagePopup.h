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
    /// `titleTerm` and `messageTerm` are the localization terms of its texts (empty: no title
    /// term, the notice title).
    explicit MessagePopup(std::string name = "MessagePopup", std::string titleTerm = {},
                          std::string messageTerm = {});

    /// Changes the texts to these terms' (also while open).
    void SetContent(const std::string& titleTerm, const std::string& messageTerm);

    engine::Image* panel = nullptr;
    engine::Text* titleText = nullptr;
    engine::Text* messageText = nullptr;
    KQ::Base::ButtonBase* closeButton = nullptr;
    KQ::Base::ButtonBase* okButton = nullptr;
    KQ::Base::ButtonWithText* okButtonText = nullptr;
};

}  // namespace KQ::UI
