#pragma once
// What the toy screens share while the game runs (never saved): the cell the detail popup shows,
// the free shelf cell the player tapped to choose a new toy, and whether the next detail popup
// plays the completion celebration. One plain process-wide instance, made on first access.
#include <cstdint>
#include <memory>

#include "save/ToyData.h"

namespace KQ::Logic {

class GlobalValue {
  public:
    static GlobalValue* Instance();
    /// Replaces the instance with a fresh one. Tests only.
    static void ResetForTests();

    /// The cell the detail popup shows, read from the cached user record at each call: the
    /// cell at selectedCellIdx, or nullptr when none is selected or the position is past the
    /// list. Keep the position, not the cell: the list grows, which moves its cells.
    KQ::ToyData* SelectedToyData() const;

    /// Shelf position of the cell the detail popup shows; −1 for none.
    int32_t selectedCellIdx = -1;
    /// Shelf position of the free cell the player tapped to choose a new toy; −1 when the toy
    /// list was opened any other way. Back to −1 whenever the toy list closes.
    int32_t spawnCellIdx = -1;
    /// The next opening of the detail popup plays the completion celebration.
    bool isDetailFullAnimation = false;

  private:
    static std::unique_ptr<GlobalValue>& Slot();
};

}  // namespace KQ::Logic
