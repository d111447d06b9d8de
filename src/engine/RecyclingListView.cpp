/*
 * Keeps row nodes only for the items in sight. Changes of item size, count or scroll end in
 * UpdateRows, which compares the visible index range with inUse_, moves rows that left it to
 * spare_ and takes rows from there before asking the owner for a new one. Content adopts each new
 * row once, so both containers hold plain pointers and own nothing.
 */
#include "engine/RecyclingListView.h"

#include <algorithm>
#include <cmath>

namespace engine {

RecyclingListView::RecyclingListView(std::string name) : ScrollView(std::move(name)) {
    vertical = true;
    horizontal = false;
}

void RecyclingListView::SetItemSize(float height, float spacing) {
    // A height of at least 1 keeps Stride() above zero; UpdateRows divides by it.
    itemSize_ = std::max(height, 1.f);
    spacing_ = std::max(spacing, 0.f);
    UpdateContentSize();
    // Rows already in use are moved here because UpdateRows places a row only when it comes into
    // sight.
    for (auto& [index, row] : inUse_) {
        row->SetSizeDelta({0, itemSize_});
        row->SetAnchoredPosition({0, -float(index) * Stride()});
    }
    UpdateRows();
}

void RecyclingListView::UpdateContentSize() {
    // There is one gap fewer than rows: 3 rows of 100 with spacing 10 need 320.
    const float h = count_ > 0 ? float(count_) * itemSize_ + float(count_ - 1) * spacing_ : 0;
    Content()->SetSizeDelta({0, h});
}

void RecyclingListView::DisableRow(int itemIndex) {
    const auto it = inUse_.find(itemIndex);
    if (it == inUse_.end()) return;
    Node* row = it->second;
    // Taken off the map before the callback, so RowOf no longer finds the row there; it can be
    // reused only once the callback has returned.
    inUse_.erase(it);
    row->SetActive(false);
    if (onViewsHolderDisabled) onViewsHolderDisabled(*row, itemIndex);
    spare_.push_back(row);
}

// Disabling every row first is what gets them all filled again, since UpdateRows calls
// updateViewsHolder only for rows it newly places.
void RecyclingListView::ResetItems(int count) {
    while (!inUse_.empty()) DisableRow(inUse_.begin()->first);
    count_ = std::max(count, 0);
    UpdateContentSize();
    // keep the scroll inside the new content
    const float overflow = std::max(0.f, Content()->RectSize().y - Viewport()->RectSize().y);
    Vec2 pos = Content()->AnchoredPosition();
    pos.y = std::clamp(pos.y, 0.f, overflow);
    Content()->SetAnchoredPosition(pos);
    UpdateRows();
}

void RecyclingListView::Refresh() {
    if (!updateViewsHolder) return;
    for (auto& [index, row] : inUse_) updateViewsHolder(*row, index);
}

void RecyclingListView::ScrollToItem(int itemIndex) {
    const float overflow = std::max(0.f, Content()->RectSize().y - Viewport()->RectSize().y);
    Vec2 pos = Content()->AnchoredPosition();
    // With 10 items of 100, spacing 10 and a viewport of 300, the content is 1090 high, so item 9
    // at 990 stops at the limit of 790.
    pos.y = std::clamp(float(std::clamp(itemIndex, 0, std::max(count_ - 1, 0))) * Stride(), 0.f, overflow);
    StopMovement();
    Content()->SetAnchoredPosition(pos);
    UpdateRows();
}

void RecyclingListView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
    UpdateRows();
}

void RecyclingListView::UpdateRows() {
    // the part of the content in sight: from `top` (how far it has scrolled up) down by the
    // viewport's height
    const float top = Content()->AnchoredPosition().y;
    const float bottom = top + Viewport()->RectSize().y;
    const float stride = Stride();
    int first = 0, last = -1;
    if (count_ > 0 && bottom > 0) {
        // With height 100, spacing 10 and a viewport of 300, a top of 250 shows items 2 to 4: item
        // 5 starts at 550, exactly at the bottom edge. At a top of 215, item 1 ends at 210, so the
        // range starts at 2.
        first = std::max(0, int(std::floor(top / stride)));
        // an item is in sight when some of its height is: its top above `bottom`
        last = std::min(count_ - 1, int(std::ceil(bottom / stride)) - 1);
        // a gap between rows at the top is not an item
        if (first <= last && top - float(first) * stride >= itemSize_) ++first;
    }
    // Collected first, because DisableRow erases from inUse_ and would invalidate the iterator of
    // this loop.
    std::vector<int> gone;
    for (const auto& [index, row] : inUse_)
        if (index < first || index > last) gone.push_back(index);
    for (int index : gone) DisableRow(index);
    for (int index = first; index <= last; ++index) {
        if (inUse_.count(index)) continue;
        Node* row = nullptr;
        if (!spare_.empty()) {
            row = spare_.back();
            spare_.pop_back();
        } else {
            // Without a new row the remaining items stay empty until the next UpdateRows tries
            // again.
            if (!createViewsHolder) return;
            auto made = createViewsHolder(index);
            if (!made) return;
            row = Content()->Adopt(std::move(made));
            ++created_;
        }
        row->SetAnchors({0, 1}, {1, 1});
        row->SetPivot({0.5f, 1});
        row->SetSizeDelta({0, itemSize_});
        row->SetAnchoredPosition({0, -float(index) * stride});
        row->SetActive(true);
        inUse_[index] = row;
        if (updateViewsHolder) updateViewsHolder(*row, index);
    }
}

Node* RecyclingListView::RowOf(int itemIndex) const {
    const auto it = inUse_.find(itemIndex);
    return it == inUse_.end() ? nullptr : it->second;
}

int RecyclingListView::ItemIndexOf(const Node* row) const {
    for (const auto& [index, r] : inUse_)
        if (r == row) return index;
    return -1;
}

std::vector<int> RecyclingListView::ShownItems() const {
    std::vector<int> v;
    for (const auto& [index, row] : inUse_) v.push_back(index);
    return v;
}

void RecyclingListView::OnUpdate(float dt) {
    ScrollView::OnUpdate(dt);
    UpdateRows();
}

}  // namespace engine
