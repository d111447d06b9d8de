#pragma once
// The home screen: the game's name, the toy shelf, the breathing play button, the toy button and
// the bottom buttons (coins, ranking, settings), with the shared counters bar on top.
//
// On each arrival it opens the daily reward when one is due (during ShowWill, so it is on the
// stack first), then the collection check decides the first popups of the toy collection.
#include <functional>
#include <string>

#include "engine/Canvas.h"
#include "engine/Routine.h"
#include "ui/base/ButtonBase.h"
#include "ui/base/SceneBase.h"
#include "ui/scene/PlayButton.h"

namespace KQ::UI {
class ToyCollectionScrollView2;
}

namespace KQ::Scene {

class TitleScene : public KQ::Base::SceneBase {
  public:
    TitleScene();

    /// Offers the cross promotion (its interstitial, then its video); wired with the promotion
    /// catalogue. Called on the first arrival of a launch once the collection lesson is played.
    std::function<void()> showCrossPromotion;

    /// Base, then the layout (once) and the shelf's PreInit.
    void PreInit() override;
    /// Counters bar on, base, banner off, the music setting, the play button and the shelf,
    /// the daily check, three frames.
    engine::Routine ShowWill() override;
    /// Base, then the collection check.
    void ShowDone() override;
    /// Counters bar on, base.
    engine::Routine DimissWill() override;
    /// Base (hides the scene); the shelf lets its items go.
    void DismissDone() override;
    /// Quits the application.
    void OnPressedBackKey() override;

    void OnPressedPlayButton();
    void OnPressedToyButton();
    /// `buttonStr` is a TitleBottomButtonType member's name.
    void OnPressedBottomButtons(const std::string& buttonStr);
    /// Queues the new-toy popup.
    void DelayPopup();
    void CheckAndShowCollectionPopup();

    PlayButton* playButton = nullptr;
    /// The toy shelf. The toy popups rebuild it (Init) when they close having changed the
    /// collection.
    KQ::UI::ToyCollectionScrollView2* toyCollectionScrollView = nullptr;
    KQ::Base::ButtonBase* toyButton = nullptr;

  private:
    void BuildLayout();
    void LayOutBottomButtons();
    engine::Routine DelayPopupRoutine(float seconds);

    engine::Canvas* canvas_ = nullptr;
    engine::Node* bottomBar_ = nullptr;
    KQ::Base::ButtonBase* shopButton_ = nullptr;
    KQ::Base::ButtonBase* rankingButton_ = nullptr;
    KQ::Base::ButtonBase* settingButton_ = nullptr;
    bool _isWatchedCross = false;
};

}  // namespace KQ::Scene
