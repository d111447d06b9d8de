/*
 * Applies the player's changes to the toy shelf directly on the cached user record, and pays for
 * them from the block stock in the same record. Each operation checks its conditions first and
 * returns a result code on refusal, then edits the cells in place and saves once at the end. The
 * shelf grows by appending, which can move the cells in memory, so positions rather than
 * references or pointers are carried past an append. Opening also reads and updates the selection
 * kept in GlobalValue, which links the tapped shelf cell to the toy chosen for it.
 */
#include "logic/toy/ToyCollection.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "lib/GameUtil.h"
#include "logic/toy/GlobalValue.h"
#include "logic/toy/ToyRules.h"
#include "save/GameDataManager2.h"
#include "sdb/SdbInstance.h"
#include "sdb/ToyCollectionSetting.h"

namespace KQ::Logic {

namespace {

using KQ::Sdb::ToyCollectionSetting;

KQ::UserInfo& User() {
    return KQ::GameDataManager2::Instance()->userInfo_Cache;
}

// A record without a list gets an empty one here, so callers can always edit through the reference
// and the change lands in the record itself.
std::vector<KQ::ToyData>& Cells() {
    auto& cells = User().toyIdList;
    if (!cells) cells = std::make_shared<std::vector<KQ::ToyData>>();
    return *cells;
}

// A record with no block entry counts as a stock of 0.
int32_t Blocks() {
    const auto& block = User().block;
    return block ? block->val : 0;
}

const ToyCollectionSetting& Toys() {
    return *KQ::Sdb::SdbInstance<ToyCollectionSetting>::Get();
}

bool InRange(const std::vector<KQ::ToyData>& cells, int32_t idx) {
    return idx >= 0 && idx < static_cast<int32_t>(cells.size());
}

/// One line per stored change, so a run's log tells what the record holds.
void LogStored(const char* what, int32_t cellIdx) {
    const auto& cells = Cells();
    std::string line = "stored toy ";
    line.append(what).append(" cell=").append(std::to_string(cellIdx));
    if (InRange(cells, cellIdx)) {
        const KQ::ToyData& c = cells[static_cast<size_t>(cellIdx)];
        line.append(" toy=").append(std::to_string(c.toyIdx)).append(" count=");
        line.append(std::to_string(c.curBlockCount)).append("/").append(std::to_string(c.blockCountMax));
    }
    line.append(" block=").append(std::to_string(Blocks()));
    engine::Log::Info(line);
}

// The hook is optional, and calling an empty std::function would throw, hence the test.
ToyChangeResult NotEnough(const ToyCollection::NotEnoughBlockHook& hook) {
    if (hook) hook();
    return {ToyChange::NotEnoughBlock, -1};
}

}  // namespace

ToyChangeResult ToyCollection::OpenToy(int32_t toyIdx, const NotEnoughBlockHook& onNotEnoughBlock) {
    const ToyCollectionSetting& toys = Toys();
    auto& cells = Cells();
    // This also refuses an index outside the toy table, which counts as Locked, so the direct
    // indexing further down stays in bounds.
    if (ToyRules::GetToyType(cells, toys, toyIdx) != ToyType::CanOpen) return {ToyChange::NotOpenable, -1};
    const int32_t price = ToyRules::GetOpenPrice(toys, toyIdx);
    if (Blocks() < price) return NotEnough(onNotEnoughBlock);

    GlobalValue& global = *GlobalValue::Instance();
    // A tapped cell wins even if it turns out not to be free: the call then fails with
    // CellNotAddable and does not fall back to another cell.
    const int32_t target = global.spawnCellIdx >= 0 ? global.spawnCellIdx
                                                    : ToyRules::FindFirstCell(cells, KQ::CellType::Addable);
    if (target < 0) return {ToyChange::NoAddableCell, -1};
    if (!InRange(cells, target) || cells[static_cast<size_t>(target)].cellType != KQ::CellType::Addable)
        return {ToyChange::CellNotAddable, -1};

    const auto& toy = toys.toyCollectionDataArray[static_cast<size_t>(toyIdx)];
    KQ::ToyData& cell = cells[static_cast<size_t>(target)];
    cell.toyName = toy.toyName;
    cell.toyIdx = toyIdx;
    cell.cellType = KQ::CellType::Toy;
    // The first fill is capped at the toy's total: with a fill of 30 and a total of 100 the cell
    // starts at 30.
    cell.curBlockCount = std::min(toy.blockFillOnce, toy.GetTotalFillBlock());
    cell.blockCountMax = toy.GetTotalFillBlock();
    // Appending may reallocate the vector and leave `cell` dangling, so every field is written
    // before this and only `target` is used after it.
    cells.emplace_back(KQ::ToyData::kNoToy, KQ::CellType::Empty);
    // the one store: the new cells with the blocks paid for them
    KQ::Util::GameUtil::UpdateNewBlock(Blocks() - price);
    LogStored("open", target);

    global.selectedCellIdx = target;
    // Cleared so that the next opening does not aim at this cell, which is now taken.
    global.spawnCellIdx = -1;
    return {ToyChange::Opened, target};
}

ToyChangeResult ToyCollection::FillToyOnce(int32_t cellIdx, const NotEnoughBlockHook& onNotEnoughBlock) {
    const ToyCollectionSetting& toys = Toys();
    auto& cells = Cells();
    if (!InRange(cells, cellIdx)) return {ToyChange::NoToyInCell, -1};
    KQ::ToyData* cell = &cells[static_cast<size_t>(cellIdx)];
    const int32_t fillOnce = toys.GetFillOnceByIdx(cell->toyIdx);
    // A fill of 0 or less is refused too, since it could never bring the toy closer to its
    // maximum.
    if (!ToyRules::HoldsToy(cell->cellType) || fillOnce <= 0) return {ToyChange::NoToyInCell, -1};
    if (Blocks() < fillOnce) return NotEnough(onNotEnoughBlock);
    if (cell->curBlockCount >= cell->blockCountMax) return {ToyChange::AlreadyComplete, cellIdx};

    // The count stops at the maximum but the full fill is paid: at 90 of 100 with a fill of 30,
    // the count becomes 100 and 30 blocks are taken.
    cell->curBlockCount = std::min(cell->curBlockCount + fillOnce, cell->blockCountMax);
    ToyChange change = ToyChange::Filled;
    if (cell->curBlockCount >= cell->blockCountMax) {
        cell->cellType = KQ::CellType::ToyDone;
        KQ::Util::GameUtil::FindEmptyAndChangeToAddable(cells, false);  // may move the cells
        change = ToyChange::Completed;
    }
    // the one store: the filled cell (and the freed one) with the blocks paid for them
    KQ::Util::GameUtil::UpdateNewBlock(Blocks() - fillOnce);
    LogStored(change == ToyChange::Completed ? "complete" : "fill", cellIdx);
    return {change, cellIdx};
}

ToyChangeResult ToyCollection::GiveFirstToy() {
    const ToyCollectionSetting& toys = Toys();
    // Checked first because front() on an empty table is undefined.
    if (toys.toyCollectionDataArray.empty()) return {ToyChange::NotOpenable, -1};
    auto& cells = Cells();
    int32_t target = ToyRules::FindFirstCell(cells, KQ::CellType::Addable);
    if (target < 0) {
        // a damaged or imported record: the gift gets a free cell of its own at the end, and
        // the cells the record has stay as they are
        engine::Log::Error("NEED ADDABLE");
        cells.emplace_back(KQ::ToyData::kNoToy, KQ::CellType::Addable);
        target = static_cast<int32_t>(cells.size()) - 1;
        engine::Log::Info("the first toy goes into a new cell " + std::to_string(target));
    }
    const auto& toy = toys.toyCollectionDataArray.front();
    KQ::ToyData& cell = cells[static_cast<size_t>(target)];
    cell.toyName = toy.toyName;
    cell.toyIdx = 0;
    cell.cellType = KQ::CellType::ToyDone;
    cell.blockCountMax = toy.GetTotalFillBlock();
    cell.curBlockCount = cell.blockCountMax;
    // The Empty cell must be appended before the call below, which then has one to turn Addable: a
    // shelf of one Addable cell becomes ToyDone, Empty and then ToyDone, Addable.
    cells.emplace_back(KQ::ToyData::kNoToy, KQ::CellType::Empty);
    KQ::Util::GameUtil::FindEmptyAndChangeToAddable(cells, false);
    auto& user = User();
    if (user.isPlayedCollectionTuto) {
        user.isPlayedCollectionTuto->val = true;
    } else {
        user.isPlayedCollectionTuto = KQ::MakeSave(true);
    }
    // No blocks are paid here, so the record is saved directly instead of through UpdateNewBlock.
    KQ::GameDataManager2::Instance()->SaveCache(KQ::DataType::UserInfo);
    LogStored("gift", target);
    return {ToyChange::Completed, target};
}

}  // namespace KQ::Logic
