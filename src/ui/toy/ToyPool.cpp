/*
 * Builds one hidden portrait per entry of the toy table, in table order, so that a toy index finds
 * its portrait directly. The pool adopts the portraits as children, and toyPortraits holds plain
 * pointers to them.
 */
#include "ui/toy/ToyPool.h"

namespace KQ::UI {

std::unique_ptr<ToyPool> ToyPool::Create(const KQ::Sdb::ToyCollectionSetting& setting, std::string name) {
    auto pool = std::make_unique<ToyPool>(std::move(name));
    for (size_t i = 0; i < setting.toyCollectionDataArray.size(); ++i) {
        auto* portrait =
            static_cast<ToyPortrait*>(pool->Adopt(ToyPortrait::Create(setting.toyCollectionDataArray[i])));
        portrait->SetName("ToyPortrait" + std::to_string(i));
        portrait->SetActive(false);
        pool->toyPortraits.push_back(portrait);
    }
    return pool;
}

void ToyPool::PreInit() {
    KQObject::PreInit();
    for (auto* p : toyPortraits) p->PreInit(this);
}

ToyPortrait* ToyPool::GetOrNull(int32_t toyIdx) const {
    if (toyIdx < 0 || toyIdx >= static_cast<int32_t>(toyPortraits.size())) return nullptr;
    return toyPortraits[static_cast<size_t>(toyIdx)];
}

void ToyPool::ReturnToy(ToyPortrait* toy) {
    if (!toy) return;
    // Hiding comes before the parent check, so a portrait that never left the pool is hidden too.
    toy->SetActive(false);
    if (toy->Parent() != this) toy->SetParent(this, false);
}

void ToyPool::ReturnAll() {
    for (auto* p : toyPortraits) ReturnToy(p);
}

}  // namespace KQ::UI
