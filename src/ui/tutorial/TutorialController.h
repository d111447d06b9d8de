#pragma once
// The first-game lesson, drawn over the play screen: a prepared board with two rows and three
// columns left open, a tray of two pieces that are locked but for the step being taught, and
// the aids that show each step (a tapping finger and a spinning arrow on the piece to turn, a
// dragging finger with a mask and guide line on the open cells). The player turns the first
// piece twice and drops it to clear two rows, drops the square to clear three columns, reads the
// two-page explanation and sees the start banner; then the real game begins.
//
// The in-game controller makes this view (its tutorialPrefab), gives it the board and the tray
// (InitTutorialController), runs PlayTutorialRoutine to its end and destroys the view. Nothing
// of the lesson is stored.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "logic/TutorialLesson.h"
#include "types/IntVec2.h"
#include "ui/base/KQObject.h"
#include "ui/tutorial/BlockMasking.h"
#include "ui/tutorial/RotationIcon.h"
#include "ui/tutorial/TextToast.h"
#include "ui/tutorial/TutoFinger.h"

namespace KQ::Logic {
class GameBoard;
class ShapeGenerator;
}  // namespace KQ::Logic

namespace KQ::Tutorial {

class TutorialController : public KQ::Base::KQObject, public KQ::Logic::TutorialLesson {
  public:
    using IntVec2 = KQ::Logic::IntVec2;

    explicit TutorialController(std::string name = "TutorialController");
    ~TutorialController() override;
    /// The lesson's view with all its parts, the size of the play canvas.
    static std::unique_ptr<TutorialController> Create();

    /// The lesson board as rows of text: element [row][column] is a shape id, 0 an empty cell.
    static const std::vector<std::vector<int>> boardData_ShapeID;
    /// The lesson's tray: shape 2 in slot 0, shape 10 in slot 1, the third slot empty.
    static const std::vector<int> shapeIDs;
    /// The cells the first drop may use (they complete rows 4 and 5), and those of the second
    /// (they complete columns 3 to 5 once the rows are gone).
    static const std::vector<IntVec2> unlockPos1;
    static const std::vector<IntVec2> unlockPos2;

    // ---- parts of the view ----
    engine::Image* dimming = nullptr;
    TextToast* textToast = nullptr;
    TutoFinger* tutoFinger = nullptr;
    RotationIcon* rotImageTrs = nullptr;
    /// The start banner (its fader fades it out).
    engine::Image* startImage = nullptr;
    BlockMasking* blockMasking = nullptr;

    KQ::Logic::GameBoard* gameBoard = nullptr;
    KQ::Logic::ShapeGenerator* shapeGenerator = nullptr;
    /// The running drag-finger routine.
    engine::CoHandle fingerCo;

    void InitTutorialController(KQ::Logic::GameBoard* board, KQ::Logic::ShapeGenerator* generator) override;
    engine::Routine PlayTutorialRoutine() override;
    /// A tap on the explanation popup (its OnSkipPopup): cuts the running skippable wait short.
    void OnPressedTutoDimming();
    /// The start banner: it lands, the view shakes, it fades away.
    engine::Routine StartIconShowAnimation();
    /// Stops the finger routine and every endless tween of the aids.
    void Release() override;

    /// The step of the lesson routine now running (1 to 10; 0 before it starts, 11 after).
    int Step() const { return step_; }
    /// The board cells that take a piece now.
    const std::vector<IntVec2>& OpenCells() const { return openCells_; }
    /// The dump's "tutorial": step, open cells, the finger's target, the popup's page.
    void WriteDump(nlohmann::json& out) const;

  private:
    void SetStep(int step);
    void OpenCellsFor(const std::vector<IntVec2>& cells);
    void LockAllCells();
    /// Local position (in this view) of a board cell's centre, of the middle of a set of cells,
    /// and of a tray slot.
    engine::Vec2 CellPos(IntVec2 cell) const;
    engine::Vec2 CellsCentre(const std::vector<IntVec2>& cells) const;
    engine::Vec2 SlotPos(int slot) const;
    /// Script coordinates (reference canvas, top-left origin, y down) of a local position.
    engine::Vec2 ToScript(engine::Vec2 local) const;
    /// A turn of a lesson piece was counted: the second one locks turning at once.
    void OnTurnCounted(int32_t count);
    /// Opens the explanation popup, trying again while another popup moves.
    engine::Routine OpenPopup();
    /// Closes it, trying again while another popup moves, until it is gone.
    engine::Routine ClosePopup();

    int step_ = 0;
    bool turnedTwice_ = false;
    std::vector<IntVec2> openCells_;
    engine::Subscription skipSubscription_;
    engine::Subscription turnSubscription_;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::Tutorial
