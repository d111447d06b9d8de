#pragma once
// The dim backdrop behind the open popups: a full-screen dark image that catches taps; a tap
// closes the top popup unless that popup takes over the back key. The popup manager takes it
// from its pool.
#include <string>

#include "engine/Image.h"
#include "ui/base/CanvasRootObject.h"

namespace KQ::UI {

class Dimming : public KQ::Base::CanvasRootObject {
  public:
    explicit Dimming(std::string name = "Dimming");

    /// Hidden until shown.
    void PreInit() override;
    /// Moves to the front of the popup layer and hides.
    void Init() override;

    void ShowDimming();
    /// Moves to the back of the layer and hides.
    void HideDimming();
    /// Alpha 1 or 0; interactable and blocks-pointer follow `enable`.
    void SetActiveDimming(bool enable);
    /// A tap on the backdrop: closes the top popup, unless it takes over the back key.
    void OnPressedDimming();

    engine::Image* dimmingImg = nullptr;
};

}  // namespace KQ::UI
