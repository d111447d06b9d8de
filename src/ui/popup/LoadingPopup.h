#pragma once
// The loading indicator: a small panel with a turning ring. It opens without animation, outside
// the popup stack and without the backdrop.
#include <string>

#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {

class LoadingPopup : public KQ::Base::PopupBase {
  public:
    explicit LoadingPopup(std::string name = "LoadingPopup");

    /// Brings it to the front, shows it and initialises it at once.
    engine::Routine ShowPopup(bool isSkipInit) override;
    void OnUpdate(float dt) override;

    engine::Image* panel = nullptr;
    engine::Image* spinner = nullptr;
    engine::Text* loadingText = nullptr;
};

}  // namespace KQ::UI
