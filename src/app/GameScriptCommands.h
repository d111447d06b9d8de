#pragma once
// The game's own script commands: drag-shape SLOT CELLX CELLY and tap-shape SLOT. They find the
// play scene through the script runner's context and act through the real input path.

#include "engine/Routine.h"
#include "types/IntVec2.h"

namespace KQ::Logic {
class Shape;
}
namespace KQ::Scene {
class InGameScene;
}

namespace KQ::Main {

class GameScriptCommands {
  public:
    /// Drags the resting tray piece `shape` through the real input path (press, moves over
    /// `seconds`, release) so that the top-left cell of its current grid lands on board cell
    /// `cell`. The script's drag-shape and the autoplay bot both use it.
    static engine::Routine DragShapeToCell(KQ::Scene::InGameScene* scene, KQ::Logic::Shape* shape,
                                           KQ::Logic::IntVec2 cell, float seconds);
    /// Adds the commands to the script runner's table (once per process is enough).
    static void Register();
};

}  // namespace KQ::Main
