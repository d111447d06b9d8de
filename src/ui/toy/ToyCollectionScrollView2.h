#pragma once
// The toy shelf of the title screen: the player's cells in rows of three on wooden boards, in a
// window that scrolls up and down. It always shows at least 15 cells (five rows; the places past
// the player's cells are not yet available) and opens scrolled to the cell that matters most
// now: the first free cell, else the first toy in progress, else the last toy.
//
// The rows are the items of a recycling list view: only the rows in sight have a view, taken
// from a pool of row views made five at a time and used again as they scroll out. The toys'
// portraits come from the shelf's own portrait pool, made at the first Init (it draws every
// toy's picture, which the start of the program does not wait for); both are made when the
// shelf is first shown.
#include <array>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/RecyclingListView.h"
#include "lib/ObjectPool.h"
#include "logic/toy/ToyCollectionModel2.h"
#include "ui/base/KQObject.h"
#include "ui/toy/ToyItemGroup.h"
#include "ui/toy/ToyPool.h"

namespace KQ::UI {

class ToyCollectionScrollView2 : public KQ::Base::KQObject {
  public:
    /// The shelf's window in layout units: two rows.
    static constexpr float kWidth = 940;
    static constexpr float kHeight = 720;
    /// The fewest cells the shelf shows.
    static constexpr int32_t kMinCells = 15;

    explicit ToyCollectionScrollView2(std::string name = "ToyCollectionScrollView2");
    ~ToyCollectionScrollView2() override;

    /// Takes the window height and connects the list view to the row pool. Makes no row and
    /// draws no toy (the program's start does not wait for the shelf).
    void PreInit() override;
    /// Builds the shelf from the cached user record: the models, the rows in sight, the start
    /// scroll. The first time it makes the row pool (five rows, growing by five) and the
    /// portrait pool. Call it again whenever the collection
    /// changed (the toy popups do when they close).
    void Init() override;
    /// Lets the models go and every row out of use: every portrait is back in the pool.
    void ReleaseValues();
    void Release() override;

    /// The models of row `rowIndex`: positions rowIndex × 3 + 0, 1, 2; nullptr past the end.
    std::array<const KQ::Logic::ToyCollectionModel2*, 3> GetItems(int32_t rowIndex) const;

    /// The cell the shelf opens on: the first Addable, else the first Toy, else the last cell that
    /// is not Empty, else −1.
    static int32_t FindFocusIdx(const std::vector<KQ::Logic::ToyCollectionModel2>& models);

    const std::vector<KQ::Logic::ToyCollectionModel2>& Models() const { return _models; }
    /// The rows that have a view now (first, last); (0, −1) when none.
    std::pair<int32_t, int32_t> ShowRowIndexRange() const;
    int32_t TotalGroupCount() const { return _totalGroupCount; }
    int32_t FocusIdx() const { return _focusIdx; }
    int32_t ShowIdx() const { return _showIdx; }
    int32_t GroupIdx() const { return _groupIdx; }
    bool IsInit() const { return _isInit; }
    /// The row view showing `rowIndex`, or nullptr when it is not in sight.
    ToyItemGroup* RowOf(int32_t rowIndex) const;
    /// The shelf for the state dump: every model (type, toy, counts, cellIdx) and the rows in use.
    void DumpInfo(nlohmann::json& out) const;

    /// The scroll view (node "ToyShelf") and its content.
    engine::RecyclingListView* ScrollView() const { return _scrollRect; }
    engine::Node* content = nullptr;
    /// The shelf's portraits; nullptr until the first Init.
    ToyPool* toyPool = nullptr;

  private:
    void MakePools();

    engine::RecyclingListView* _scrollRect = nullptr;
    std::unique_ptr<KQ::Util::ObjectPool<ToyItemGroup>> _itemGroupPool;
    std::vector<KQ::Logic::ToyCollectionModel2> _models;
    int32_t _totalGroupCount = 0;
    float _groupHeight = ToyItemGroup::kHeight;
    float _viewPortHeight = kHeight;
    int32_t _focusIdx = -1;
    int32_t _showIdx = 0;
    int32_t _groupIdx = 1;
    bool _isInit = false;
    engine::Subscription dumpSubscription_;
};

}  // namespace KQ::UI
