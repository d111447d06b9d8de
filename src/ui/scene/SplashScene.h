#pragma once
// The start-up splash: the game's name drawn in blocks that drop into place. It shows once, at
// start-up, and hands over to the title 3.5 s after it is on screen.
#include <vector>

#include "engine/AnimationPlayer.h"
#include "engine/Canvas.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "ui/base/SceneBase.h"

namespace KQ::Scene {

class SplashScene : public KQ::Base::SceneBase {
  public:
    /// Seconds from the splash's ShowDone to the change to the title.
    static constexpr float kSplashSeconds = 3.5f;

    SplashScene();

    /// Base, then the layout and the animation states "Reset" and "Splash" (once).
    void PreInit() override;
    /// "Reset", then base.
    engine::Routine ShowWill() override;
    /// Base, then the splash wait: "Splash", 3.5 s, the title.
    void ShowDone() override;
    /// The splash takes no back key.
    void OnPressedBackKey() override {}

    engine::AnimationPlayer* splashAnimator = nullptr;

  private:
    void BuildLayout();
    engine::Routine SplashWait();

    engine::Canvas* canvas_ = nullptr;
    engine::Node* logo_ = nullptr;
    std::vector<engine::Node*> blocks_;
    engine::Text* title_ = nullptr;
    engine::Text* tagline_ = nullptr;
    engine::CoHandle waitRoutine_;
};

}  // namespace KQ::Scene
