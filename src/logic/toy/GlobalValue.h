#pragma once
// What the toy screens share while the game runs (never saved): the cell the detail popup shows,
// the free shelf cell the player tapped to choose a new toy, and the detail popup's opening that
// was asked for and has not yet begun (its cell and whether it plays the completion celebration).
// One plain process-wide instance, made on first access.
#include <cstdint>
#include <memory>
#include <optional>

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

    /// An opening of the detail popup the popup manager has taken and not yet shown.
    struct DetailRequest {
        /// Shelf position of the cell to show.
        int32_t cellIdx = -1;
        /// The opening plays the completion celebration.
        bool isDetailFullAnimation = false;

        bool operator==(const DetailRequest&) const = default;
    };
    /// Set only for a request the manager took (a dropped one leaves nothing behind); the detail
    /// popup takes it when it opens, whatever was selected in the meantime.
    std::optional<DetailRequest> detailRequest;

  private:
    static std::unique_ptr<GlobalValue>& Slot();
};

}  // namespace KQ::Logic
