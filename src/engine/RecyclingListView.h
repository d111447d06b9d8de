#pragma once
// A vertical list of many items that makes row views only for the items in sight. Rows come
// from the owner: it makes a row view from its template when the list needs one more
// (createViewsHolder) and fills a row for an item index (updateViewsHolder). A row that scrolls
// out of sight is hidden (onViewsHolderDisabled) and used again for the next item that comes into
// sight, so after the first screenful scrolling makes no new rows. Scrolling is the ScrollView's:
// drag, fling with inertia, elastic edges, normalized position (y = 1 is the top).
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {

class RecyclingListView : public ScrollView {
  public:
    explicit RecyclingListView(std::string name = "RecyclingListView");

    /// Makes a fresh row view (from the owner's template) for the item it is first needed for.
    std::function<std::unique_ptr<Node>(int itemIndex)> createViewsHolder;
    /// Fills `row` for the item `itemIndex` (each time a row comes into sight, and on Refresh).
    std::function<void(Node& row, int itemIndex)> updateViewsHolder;
    /// A row goes out of sight (or the items go): it is hidden and waits to be used again.
    std::function<void(Node& row, int itemIndex)> onViewsHolderDisabled;

    /// Height of every row and the gap between rows, in the list's units.
    void SetItemSize(float height, float spacing = 0);
    float ItemSize() const { return itemSize_; }
    float Spacing() const { return spacing_; }

    /// Replaces the items by `count` new ones (the rows in use are disabled, then filled again)
    /// and keeps the scroll where it is, inside the new content.
    void ResetItems(int count);
    void RemoveAllItems() { ResetItems(0); }
    int ItemCount() const { return count_; }
    /// Fills every row in sight again (the items changed, not their number).
    void Refresh();
    /// Scrolls so that the item's top is at the top of the visible area (as far as the content
    /// allows).
    void ScrollToItem(int itemIndex);
    /// Sets the vertical normalized position (1 = top) and lays out the rows at once.
    void SetVerticalNormalizedPosition(float y);

    /// The row showing `itemIndex`, or nullptr when it is not in sight.
    Node* RowOf(int itemIndex) const;
    /// The item a row shows, or −1 for a row not in use.
    int ItemIndexOf(const Node* row) const;
    /// Item indexes with a row, ascending.
    std::vector<int> ShownItems() const;
    /// Rows made so far (in use or waiting).
    int CreatedRowCount() const { return static_cast<int>(created_); }

    /// Puts the rows where the scroll is now; runs every frame after the scroll moves.
    void UpdateRows();

    void OnUpdate(float dt) override;

  private:
    float Stride() const { return itemSize_ + spacing_; }
    void UpdateContentSize();
    void DisableRow(int itemIndex);

    float itemSize_ = 100;
    float spacing_ = 0;
    int count_ = 0;
    size_t created_ = 0;
    std::map<int, Node*> inUse_;
    std::vector<Node*> spare_;
};

}  // namespace engine
