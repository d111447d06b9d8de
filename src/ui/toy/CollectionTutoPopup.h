#pragma once
// The lesson that introduces the toy collection on the title screen, before the first toy is
// given: four numbered steps come in one after another (finish a game, earn blocks, fill a toy
// with blocks, a complete toy opens new toys), then the close button grows in. The coin counter
// takes no taps while it shows; the new-toy popup that follows turns them back on.
#include <string>
#include <vector>

#include "engine/AnimationPlayer.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/PopupBase.h"

namespace KQ::UI {

class PopupManager;

class CollectionTutoPopup : public KQ::Base::PopupBase {
  public:
    /// Length of the "Tuto" animation; the close button grows in one second before its end.
    static constexpr float kTutoLength = 6.4f;
    /// When each step starts to come in, seconds into "Tuto".
    static constexpr float kStepStart = 0.2f;
    static constexpr float kStepPitch = 1.4f;

    explicit CollectionTutoPopup(std::string name = "CollectionTutoPopup");

    /// Makes the popup under the manager's layer and registers it as PopupType::CollectionTutoPopup.
    static CollectionTutoPopup* Register(PopupManager& mgr);

    void PreInit() override;
    /// Base; builds the steps and draws their toy pictures the first time.
    void Init() override;
    /// Turns the coin counter's taps off, plays "Reset", the base show, "Tuto", then grows the
    /// close button in.
    engine::Routine ShowPopup(bool isSkipShow) override;
    /// Base hide, then the animation player stops.
    engine::Routine HidePopup(bool ignoreRelease) override;

    void DumpInfo(nlohmann::json& out) const override;

    engine::AnimationPlayer* tutoAnimator = nullptr;
    KQ::Base::ButtonBase* closeButtonTrs = nullptr;
    /// The four steps, in order (each fades in with its own group).
    std::vector<engine::Node*> steps;

  private:
    void BuildSteps(engine::Node& panel);
    void BuildToyPictures();
    void AddStates();

    engine::Node* fillPicture_ = nullptr;
    engine::Node* openPicture_ = nullptr;
    engine::Node* fillPiece_ = nullptr;
    engine::Node* fallingBlock_ = nullptr;
    engine::Node* newCell_ = nullptr;
    bool picturesBuilt_ = false;
    engine::Node* panel_ = nullptr;
};

}  // namespace KQ::UI
