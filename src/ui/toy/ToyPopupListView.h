#pragma once
// The scrolling list of the toy list popup: one row per toy of the toy table, complete toys
// first, and the coming-soon row at the end. Rows are made only for the toys in sight and used
// again as the list scrolls (ToyListItem views, each bound to the list through a
// ToyListItemViewHolder); a row that goes out of sight gives its portrait back to the list's pool.
//
// The portrait pool is made at the first EnsurePool (the popup's first opening), never at
// start-up: making it draws the toy pictures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/RecyclingListView.h"
#include "logic/toy/ToyListItemModel.h"
#include "logic/toy/ToyType.h"

namespace KQ::Sdb {
struct ToyCollectionSetting;
}

namespace KQ::UI {

class InfoToast;
class ToyListItem;
class ToyPool;

/// A row view bound to the list: the row's root node and its ToyListItem.
struct ToyListItemViewHolder {
    engine::Node* root = nullptr;
    ToyListItem* item = nullptr;
};

class ToyPopupListView : public engine::RecyclingListView {
  public:
    /// Rows are taken as this tall when the list scrolls to the last complete toy.
    static constexpr float kScrollRowHeight = 195;

    explicit ToyPopupListView(std::string name = "ToyPopupListView");

    /// Takes the list's rectangle and hooks the rows up to the recycling list.
    void PreInit();
    /// Makes the portrait pool for the toy table on the first call; later calls do nothing.
    void EnsurePool(const KQ::Sdb::ToyCollectionSetting& setting);
    /// Builds the rows from the collection as it is now and scrolls to the last complete toy.
    void RefreshScrollView();
    /// Every portrait back to the pool, every item removed.
    void Release();

    /// A new row view under the list's content, bound to its ToyListItem.
    std::unique_ptr<engine::Node> CreateViewsHolder(int itemIndex);
    /// Fills the holder's row for the item at `itemIndex`.
    void UpdateViewsHolder(ToyListItemViewHolder& holder, int itemIndex);
    /// The row went out of sight: its portrait goes back to the pool.
    void OnViewsHolderDisabled(ToyListItemViewHolder& holder);

    /// The normalized scroll position (1 = top) that shows the row `completeIdx` at the top, with
    /// rows taken as kScrollRowHeight tall; 1 when everything fits.
    static float ScrollPositionFor(int completeIdx, float contentHeight, float viewportHeight);
    /// The English text of a localization term.
    std::string Term(const std::string& term);

    /// A row in sight, for the state dump.
    struct VisibleRow {
        int itemIndex = -1;
        int32_t toyId = -1;
        KQ::Logic::ToyType type = KQ::Logic::ToyType::ComingSoon;
    };
    /// The rows in sight, top first.
    std::vector<VisibleRow> VisibleRows() const;
    /// The row view showing `itemIndex`, or nullptr when it is not in sight.
    ToyListItem* ItemAt(int itemIndex) const;
    /// Row views made so far (in use or waiting).
    const std::vector<ToyListItemViewHolder>& Holders() const { return holders_; }

    /// The list's items, in the order shown.
    std::vector<KQ::Logic::ToyListItemModel> Data;
    /// The collection changed while the popup was open.
    bool IsChanged = false;
    ToyPool* toyPool = nullptr;
    InfoToast* infoToast = nullptr;

  private:
    ToyListItemViewHolder* HolderOf(const engine::Node& row);

    std::vector<ToyListItemViewHolder> holders_;
    engine::Node* _rectTrs = nullptr;
};

}  // namespace KQ::UI
