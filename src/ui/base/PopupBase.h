#pragma once
// A dialog shown above a scene. The popup manager opens and closes it; the show and hide
// routines play the animation chosen by popupShowType / popupHideType.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "ui/base/CanvasRootObject.h"
#include "ui/base/PopupHideType.h"
#include "ui/base/PopupShowType.h"

namespace KQ::Base {

class PopupBase : public CanvasRootObject {
  public:
    explicit PopupBase(std::string name = "PopupBase") : CanvasRootObject(std::move(name)) {}

    /// Not shown, not showing; activates the object and hides its group.
    void PreInit() override;
    /// Brings the popup to the front, shows it and plays the show animation. The base ignores
    /// isSkipInit (overrides use it to keep their state when they come back).
    /// A show type outside the enumeration fails with std::out_of_range.
    virtual engine::Routine ShowPopup(bool isSkipInit);
    /// Plays the hide animation and hides the group. Release() is called first unless
    /// ignoreRelease. A hide type outside the enumeration fails with std::out_of_range.
    virtual engine::Routine HidePopup(bool ignoreRelease);
    /// Asks the popup manager to close the top popup.
    virtual void OnPressedBackKey();
    /// True for a popup that handles the back key itself instead of closing; a tap on the
    /// backdrop does not close it either. Overridden together with OnPressedBackKey.
    virtual bool TakesOverBackKey() const { return false; }
    /// The same; bound to the popup's close button.
    void OnPressedCloseButton();
    /// Adds what the popup shows (its title, its mode...) to its entry of the state dump. The
    /// base adds nothing.
    virtual void DumpInfo(nlohmann::json& /*out*/) const {}

    /// True once the show animation has finished, false from the start of hiding.
    bool isShown() const { return isShown_; }
    /// True while the show routine runs.
    bool IsShowing() const { return isShowing_; }

    PopupShowType popupShowType = PopupShowType::None;
    PopupHideType popupHideType = PopupHideType::None;

  protected:
    bool isShown_ = false;
    bool isShowing_ = false;
};

}  // namespace KQ::Base
