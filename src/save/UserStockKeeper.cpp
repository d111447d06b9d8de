/*
 * Edits coin, block and toy cells in memory only; none of these edits stores anything, so
 * StoreUserRecord has to follow once they are done.
 */
#include "save/UserStockKeeper.h"

#include <algorithm>
#include <memory>

#include "lib/GameUtil.h"
#include "save/GameDataManager2.h"
#include "save/ToyData.h"

namespace KQ {

void UserStockKeeper::InstallIfNone() {
    if (!KQ::Util::GameUtil::StockKeeper())
        KQ::Util::GameUtil::InstallStockKeeper(std::make_unique<UserStockKeeper>());
}

void UserStockKeeper::SetStock(KQ::Util::StockType type, int32_t value) {
    UserInfo& user = GameDataManager2::Instance()->userInfo_Cache;
    // A reference to the record's own pointer, so the null branch below fills the record itself;
    // every type but Coin selects block.
    auto& field = type == KQ::Util::StockType::Coin ? user.coin : user.block;
    if (field) {
        field->val = value;
    } else {
        field = MakeSave<int32_t>(value);
    }
}

void UserStockKeeper::StoreUserRecord() {
    GameDataManager2::Instance()->SaveCache(DataType::UserInfo);
}

bool UserStockKeeper::ChangeFirstEmptyToAddable(std::vector<ToyData>& cells) {
    // Only the first match changes: Addable, Empty, Empty becomes Addable, Addable, Empty.
    const auto empty = std::find_if(cells.begin(), cells.end(),
                                    [](const ToyData& c) { return c.cellType == CellType::Empty; });
    if (empty == cells.end()) return false;
    empty->cellType = CellType::Addable;
    return true;
}

void UserStockKeeper::AppendAddableCell(std::vector<ToyData>& cells) {
    // Growth may reallocate, invalidating references into cells.
    cells.emplace_back(ToyData::kNoToy, CellType::Addable);
}

}  // namespace KQ
