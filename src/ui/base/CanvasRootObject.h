#pragma once
// A view that is shown and hidden as a whole through its group fader (scenes, popups, the
// dim backdrop).
#include <string>

#include "engine/Tween.h"
#include "ui/base/KQObject.h"

namespace KQ::Base {

class CanvasRootObject : public KQObject {
  public:
    explicit CanvasRootObject(std::string name = "CanvasRootObject");

    /// Takes the view's group fader (made when missing). Runs when the object is created.
    virtual void Awake();

    /// Fades the group's alpha to 1 (enable) or 0 over fadeTime seconds (at once when 0).
    /// Interactable and blocks-pointer follow `enable` at once unless ignoreCanvasGroupSetting.
    void SetActiveCanvasGroup(bool enable, float fadeTime);

    engine::GroupFader* group = nullptr;
    /// When set, showing and hiding change the alpha only.
    bool ignoreCanvasGroupSetting = false;

  private:
    engine::Tween groupFade_;
};

}  // namespace KQ::Base
