/*
 * Keeps one instance in a static slot, made on first access and destroyed when a reset swaps in a
 * new one, so pointers taken before a reset dangle.
 */
#include "logic/toy/GlobalValue.h"

#include "save/GameDataManager2.h"

namespace KQ::Logic {

std::unique_ptr<GlobalValue>& GlobalValue::Slot() {
    static std::unique_ptr<GlobalValue> instance;
    return instance;
}

GlobalValue* GlobalValue::Instance() {
    auto& p = Slot();
    if (!p) p = std::make_unique<GlobalValue>();
    return p.get();
}

void GlobalValue::ResetForTests() {
    Slot() = std::make_unique<GlobalValue>();
}

KQ::ToyData* GlobalValue::SelectedToyData() const {
    auto& cells = KQ::GameDataManager2::Instance()->userInfo_Cache.toyIdList;
    // A user record without a list also gives nullptr.
    if (!cells || selectedCellIdx < 0 || selectedCellIdx >= static_cast<int32_t>(cells->size()))
        return nullptr;
    return &(*cells)[static_cast<size_t>(selectedCellIdx)];
}

}  // namespace KQ::Logic
