#pragma once
// A popup that serves more than one PopupType and titles itself by the one it is opened under.
#include "ui/popup/PopupType.h"

namespace KQ::Base {

class ITitleEditablePopup {
  public:
    virtual ~ITitleEditablePopup() = default;
    /// Called by the popup manager before the popup is (re)shown under `popupType`.
    virtual void SetTitle(KQ::UI::PopupType popupType) = 0;
};

}  // namespace KQ::Base
