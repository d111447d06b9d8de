#pragma once
// The play screen: builds its layout (board, tray, score view, gauge, item bar), wires the in-game
// controller, the board, the generator and the score view to each other once, and runs the screen's life
// cycle (show → play → dismiss) through the controller.
#include "engine/AnimationPlayer.h"
#include "engine/Canvas.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "logic/InGameButtonController.h"
#include "types/GameEndState.h"
#include "ui/base/SceneBase.h"

namespace KQ::Base {
class ButtonBase;
}
namespace KQ::Logic {
class BottomArea;
class BottomCoinArea;
class ChangeItem;
class GameBoard;
class InGameController;
class ShapeGenerator;
class DynamicOnBoardBlockPool;
class Shape;
}  // namespace KQ::Logic
namespace KQ::UI {
class CongText;
class FreeCoinButton;
class InfoToast;
class SpecialGauge;
class TopArea;
}  // namespace KQ::UI

namespace KQ::Scene {

class InGameScene : public KQ::Base::SceneBase {
  public:
    InGameScene();
    ~InGameScene() override;

    KQ::Logic::InGameController* ingameController = nullptr;
    /// The running show routine; a restart replaces it.
    engine::CoHandle startAniRoutine;
    bool isTutorialPlayed = false;
    /// The user record's isFirstTutorial when the screen was last shown: the first game is the
    /// lesson.
    bool isFirstTutorial = false;
    /// Opening straight into a game (the command line's --scene play): no lesson first.
    bool skipLesson = false;

    /// Builds the layout, wires the parts and pre-initialises the controller (once).
    void PreInit() override;
    /// Loads the game record and shows the screen.
    engine::Routine ShowWill() override;
    /// Starts (or resumes) play.
    void ShowDone() override;
    /// A restart on this screen (the controller's OnStartGameStartAni).
    void StartGame(bool isReset);
    /// Ends play on this screen; the game is stored.
    void DismissDone() override;
    /// Opens the pause menu.
    void OnPressedBackKey() override;

    /// Shows the screen and starts play: ShowWill, then ShowDone (what the scene manager does
    /// when it changes to this scene).
    void Open();
    /// A game runs on the screen, its entrance is over and the tray is at rest: presses reach
    /// the tray.
    bool IsPlaying() const;
    /// The first-game lesson runs and its tray is dealt: presses reach the lesson.
    bool IsInLesson() const;

    engine::Canvas* CanvasRoot() const { return canvas_; }
    /// Script point (reference canvas, top-left origin, y down) → window pixels.
    engine::Vec2 ToWindow(engine::Vec2 scriptPoint) const {
        return canvas_->ReferenceTopLeftToWorld(scriptPoint);
    }
    KQ::Logic::GameBoard* Board() const { return board_; }
    KQ::Logic::ShapeGenerator* Generator() const { return generator_; }
    KQ::UI::SpecialGauge* Gauge() const { return specialGauge_; }
    KQ::Logic::ChangeItem* Item() const { return changeItem_; }
    /// The change item's first-choice finger.
    KQ::Base::KQObject* ItemTutorialView() const { return itemTutorial_; }
    /// The free-coin button beside the tray.
    KQ::UI::FreeCoinButton* freeCoinButton = nullptr;
    /// The tray piece resting in slot `slot` (0 = left), or nullptr.
    KQ::Logic::Shape* ShapeInSlot(int slot) const;

  private:
    void BuildLayout();
    void BuildRotateHint();
    void ShowLines(int32_t lines);
    engine::Routine OpenRoutine();

    engine::Canvas* canvas_ = nullptr;
    KQ::Logic::GameBoard* board_ = nullptr;
    KQ::Logic::ShapeGenerator* generator_ = nullptr;
    KQ::Logic::BottomArea* bottomArea_ = nullptr;
    KQ::Logic::ChangeItem* changeItem_ = nullptr;
    KQ::Logic::BottomCoinArea* bottomCoinArea_ = nullptr;
    KQ::UI::InfoToast* infoToast_ = nullptr;
    KQ::UI::SpecialGauge* specialGauge_ = nullptr;
    KQ::UI::CongText* congText_ = nullptr;
    engine::Node* rotateHint_ = nullptr;
    engine::GroupFader* rotateHintGroup_ = nullptr;
    engine::AnimationPlayer* rotateHintAni_ = nullptr;
    KQ::Logic::DynamicOnBoardBlockPool* pool_ = nullptr;
    KQ::UI::TopArea* topArea_ = nullptr;
    engine::Text* linesText_ = nullptr;
    KQ::Base::KQObject* itemTutorial_ = nullptr;
    /// The screen's buttons as one group (the pause button and the change item).
    KQ::Logic::InGameButtonController buttonController_;
    engine::Subscription restartSubscription_;
    engine::Subscription linesSubscription_;
    engine::Subscription freeCoinDump_;
    engine::Subscription traySubscription_;
};

}  // namespace KQ::Scene
