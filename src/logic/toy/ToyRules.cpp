/*
 * Works out the state of the toy collection from two inputs alone, the player's cells and the toy
 * table, and keeps nothing between calls. Completed toys raise the open count, the open count
 * decides which unplaced toys may be opened, and the list builder asks for that state once per toy
 * and sorts the rows by it. Positions and toy indices are both int32_t but are different things: a
 * search returns a position in the cell vector, not a toy index.
 */
#include "logic/toy/ToyRules.h"

#include <algorithm>
#include <tuple>

namespace KQ::Logic {

// Goes by the counts and not by the cell type, so a Toy cell at 20 of 20 is complete even before
// it is marked ToyDone.
int32_t ToyRules::GetCompleteCount(const Cells& cells) {
    return static_cast<int32_t>(std::count_if(cells.begin(), cells.end(), [](const KQ::ToyData& c) {
        return HoldsToy(c.cellType) && c.curBlockCount >= c.blockCountMax;
    }));
}

int32_t ToyRules::GetOpenCount(const Cells& cells, const KQ::Sdb::ToyCollectionSetting& setting) {
    const int32_t complete = GetCompleteCount(cells);
    int32_t count = 0;
    // The conditions add up instead of replacing one another: with {0 complete: 3 toys} and {2
    // complete: 2 toys}, one complete toy gives 3 and two give 5.
    for (const auto& condition : setting.toyConditions)
        if (condition.requireCompleteCount <= complete) count += condition.canOpenToysCount;
    return count;
}

int32_t ToyRules::FindToyCell(const Cells& cells, int32_t toyIdx) {
    for (size_t i = 0; i < cells.size(); ++i)
        if (HoldsToy(cells[i].cellType) && cells[i].toyIdx == toyIdx) return static_cast<int32_t>(i);
    return -1;
}

int32_t ToyRules::FindFirstCell(const Cells& cells, KQ::CellType cellType) {
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].cellType == cellType) return static_cast<int32_t>(i);
    return -1;
}

ToyType ToyRules::GetToyType(const Cells& cells, const KQ::Sdb::ToyCollectionSetting& setting,
                             int32_t toyIdx) {
    // This range check comes first so that a bad index, negative ones included, is Locked even if
    // some cell holds it.
    if (toyIdx < 0 || toyIdx >= static_cast<int32_t>(setting.toyCollectionDataArray.size()))
        return ToyType::Locked;
    if (const int32_t at = FindToyCell(cells, toyIdx); at >= 0) {
        const KQ::ToyData& cell = cells[static_cast<size_t>(at)];
        return cell.curBlockCount < cell.blockCountMax ? ToyType::Progressing : ToyType::Completed;
    }
    // An open count of 3 makes the unplaced toys 0, 1 and 2 CanOpen and toy 3 Locked.
    return toyIdx < GetOpenCount(cells, setting) ? ToyType::CanOpen : ToyType::Locked;
}

int32_t ToyRules::GetOpenPrice(const KQ::Sdb::ToyCollectionSetting& setting, int32_t toyIdx) {
    return toyIdx == 0 ? 0 : setting.GetFillOnceByIdx(toyIdx);
}

std::vector<ToyListItemModel> ToyRules::GetToyList(const Cells& cells,
                                                   const KQ::Sdb::ToyCollectionSetting& setting) {
    std::vector<ToyListItemModel> rows;
    const auto& toys = setting.toyCollectionDataArray;
    for (size_t i = 0; i < toys.size(); ++i) {
        const auto idx = static_cast<int32_t>(i);
        ToyListItemModel row;
        row.toyName = toys[i].toyName;
        row.toyId = idx;
        row.toyType = GetToyType(cells, setting, idx);
        const int32_t at = FindToyCell(cells, idx);
        row.curBlockCount = at >= 0 ? cells[static_cast<size_t>(at)].curBlockCount : 0;
        row.totalBlockCount = toys[i].GetTotalFillBlock();
        row.blockFillOnce = toys[i].blockFillOnce;
        rows.push_back(std::move(row));
    }
    // A default row is the coming-soon row. Its state, 4, is the highest, so the sort puts it
    // last.
    rows.push_back(ToyListItemModel{});
    std::stable_sort(rows.begin(), rows.end(), [](const ToyListItemModel& a, const ToyListItemModel& b) {
        return std::tuple(static_cast<int32_t>(a.toyType), a.toyId) <
               std::tuple(static_cast<int32_t>(b.toyType), b.toyId);
    });
    return rows;
}

}  // namespace KQ::Logic
