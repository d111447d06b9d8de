#pragma once
// The title's big play button: it breathes (scale 1 ↔ 0.95) while it waits, sinks while held and
// kicks when pressed. The clickable widget answers to "PlayButton".
#include <memory>

#include "engine/Button.h"
#include "engine/Event.h"
#include "ui/base/KQObject.h"

namespace KQ::Scene {

class PlayButton : public KQ::Base::KQObject {
  public:
    explicit PlayButton(std::string name = "PlayButton");

    /// The button (560 × 220 layout units) with its image, icon and label.
    static std::unique_ptr<PlayButton> Create();

    /// Base; starts the breathing loop.
    void Init() override;
    /// The press feedback of a play: click sound and a kick of the image.
    void OnPressedPlayButton();

    /// The scaled image.
    engine::Node* buttonImageTrs = nullptr;
    engine::Button* button = nullptr;
    bool isPressed = false;

  private:
    void StartBreathing();
    /// Every tween on the image back to its start, and gone.
    void ResetAndKill();
};

}  // namespace KQ::Scene
