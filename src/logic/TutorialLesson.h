#pragma once
// What the in-game controller asks of the first-game lesson's view: it is given the board and the
// tray, then its routine runs the lesson to its end. The view itself is made by the play screen's
// layout (InGameController::tutorialPrefab).
#include "engine/Routine.h"

namespace KQ::Logic {

class GameBoard;
class ShapeGenerator;

class TutorialLesson {
  public:
    virtual ~TutorialLesson() = default;
    /// Draws the lesson board and deals the lesson's tray (the saved game stays untouched).
    virtual void InitTutorialController(GameBoard* gameBoard, ShapeGenerator* shapeGenerator) = 0;
    /// The lesson, from the first turn to the start banner. Hosted by the view.
    virtual engine::Routine PlayTutorialRoutine() = 0;
};

}  // namespace KQ::Logic
