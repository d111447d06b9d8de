#pragma once
// The rules of the toy collection on plain values: the player's cells and the toy table. Which
// toys are complete, how many may be opened, the state and price of each toy and the toy list.
#include <cstdint>
#include <vector>

#include "logic/toy/ToyListItemModel.h"
#include "logic/toy/ToyType.h"
#include "save/ToyData.h"
#include "sdb/ToyCollectionSetting.h"

namespace KQ::Logic {

class ToyRules {
  public:
    using Cells = std::vector<KQ::ToyData>;

    /// Toy or ToyDone: the cell holds a toy.
    static bool HoldsToy(KQ::CellType cellType) {
        return cellType == KQ::CellType::Toy || cellType == KQ::CellType::ToyDone;
    }
    /// Cells holding a toy whose count has reached its maximum.
    static int32_t GetCompleteCount(const Cells& cells);
    /// The sum of canOpenToysCount over the conditions whose requireCompleteCount is met.
    static int32_t GetOpenCount(const Cells& cells, const KQ::Sdb::ToyCollectionSetting& setting);
    /// The position of the first cell holding toy `toyIdx`, or −1.
    static int32_t FindToyCell(const Cells& cells, int32_t toyIdx);
    /// The position of the first cell of the type, or −1.
    static int32_t FindFirstCell(const Cells& cells, KQ::CellType cellType);
    /// Placed: Progressing or Completed by its first cell's counts. Not placed: CanOpen below
    /// the open count, else Locked (as is an index outside the toy table).
    static ToyType GetToyType(const Cells& cells, const KQ::Sdb::ToyCollectionSetting& setting,
                              int32_t toyIdx);
    /// The toy's blockFillOnce; the first toy costs nothing.
    static int32_t GetOpenPrice(const KQ::Sdb::ToyCollectionSetting& setting, int32_t toyIdx);
    /// One row per toy of the table and the closing coming-soon row, sorted by state (complete
    /// toys first) and then by toy index.
    static std::vector<ToyListItemModel> GetToyList(const Cells& cells,
                                                    const KQ::Sdb::ToyCollectionSetting& setting);
};

}  // namespace KQ::Logic
