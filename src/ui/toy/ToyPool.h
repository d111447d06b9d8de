#pragma once
// The portraits of one screen: one prepared ToyPortrait per toy, indexed by toy index (the order
// of the toy table). A screen borrows a toy's portrait with GetOrNull, places it into a slot and
// gives it back; a portrait is in one slot at a time. Every screen that shows toys has its own
// pool; the pictures behind them are drawn once per toy and shared.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sdb/ToyCollectionSetting.h"
#include "ui/base/KQObject.h"
#include "ui/toy/ToyPortrait.h"

namespace KQ::UI {

class ToyPool : public KQ::Base::KQObject {
  public:
    explicit ToyPool(std::string name = "ToyPool") : KQObject(std::move(name)) {}

    /// A pool with one portrait per toy of `setting`, each waiting (hidden) under the pool.
    static std::unique_ptr<ToyPool> Create(const KQ::Sdb::ToyCollectionSetting& setting,
                                           std::string name = "ToyPool");

    /// PreInit(this pool) on every portrait.
    void PreInit() override;
    /// The portrait of that toy, or nullptr when toyIdx is negative or past the last toy (so
    /// the −999 of an empty cell gives nothing).
    ToyPortrait* GetOrNull(int32_t toyIdx) const;
    /// Moves the portrait back under the pool, out of any slot.
    void ReturnToy(ToyPortrait* toy);
    void ReturnAll();

    std::vector<ToyPortrait*> toyPortraits;
};

}  // namespace KQ::UI
